// Builds the whole controller core without Qt Widgets or a serial device, and runs its start-up and
// shutdown against a port list that holds no port: proof that the core needs no display.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/controller.h"
#include "link/null_serial_port.h"

namespace {

class InstantClock final : public kvr::Clock {
public:
    Duration now() const override { return m_now; }
    void sleepFor(Duration d) override { m_now += d; }

private:
    Duration m_now{};
};

class PrintingDialogs final : public kvr::Dialogs {
public:
    void showMessage(std::string_view text) override {
        std::printf("message: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    Answer ask(Icon /*icon*/, std::string_view /*message*/, std::string_view /*defaultCaption*/,
               std::string_view /*otherCaption*/) override {
        return Answer::OtherButton;
    }
    std::optional<std::string> chooseOpenFile() override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(std::string_view /*proposedName*/,
                                              FileType /*type*/) override {
        return std::nullopt;
    }
};

}  // namespace

int main() {
    InstantClock clock;
    kvr::NullSerialPort port(clock);
    PrintingDialogs dialogs;
    const auto folder = std::filesystem::temp_directory_path() / "kvr-headless-check";
    std::filesystem::create_directories(folder);
    bool bordered = false;
    {
        kvr::Controller controller(port, clock, dialogs, folder.string());
        controller.start();
        controller.state.pattern(kvr::PatternArray::Grayscale100).trigger(7);
        controller.shutdown();
        std::printf("headless: pattern %s, border %s, demo mode %s\n",
                    controller.state.Pattern_LBL.text().c_str(),
                    controller.state.Border_LBL.text().c_str(),
                    controller.channel.Authorized() ? "off" : "on");
        bordered = controller.state.Border_LBL.text() == "Gray Border 0% (Default)";
    }
    // Once the controller is gone, with the preferences file's lock.
    std::filesystem::remove_all(folder);
    return bordered ? 0 : 1;
}
