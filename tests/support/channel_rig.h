// A command channel on a scripted unit behind a fake port, connected on port 0, with the reply area
// it shows its texts in: the base on which a test wires the handlers it exercises.
#pragma once

#include <QStringList>

#include "link/command_channel.h"
#include "link/reply_area.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

namespace kvr::test {

struct ChannelRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    TextArea rxText;
    CommandChannel channel{port, clock};
    Subscription replyArea{showInReplyArea(channel.replyAreaText, rxText)};

    explicit ChannelRig(bool authorized = true) {
        port.bind(0);
        port.open();
        channel.setAuthorized(authorized);
    }

    QStringList transcript() const { return qsList(unit.transcript); }
};

}  // namespace kvr::test
