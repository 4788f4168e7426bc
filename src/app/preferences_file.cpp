// PLACEHOLDER until the preferences file lands: keeps the build linking.
#include "app/preferences_file.h"

namespace kvr {

PreferencesFile::PreferencesFile(Dialogs& dialogs, std::string folder)
    : m_dialogs(dialogs), m_folder(std::move(folder)) {}
std::string PreferencesFile::path() const {
    return m_folder + "/" + kFileName;
}
void PreferencesFile::OpenPrefFile(ListBox&) {}
void PreferencesFile::SavePrefFile(const ListBox&) {}

}  // namespace kvr
