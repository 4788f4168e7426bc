// The format, output and channel handlers wired as the controller wires them, on a scripted unit
// behind a fake port, with the controls of the other tabs they reconfigure.
#pragma once

#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "analyzer/analyzer_panel.h"
#include "hdr/hdr_panel.h"
#include "signal/channel_selection.h"
#include "signal/format_selection.h"
#include "signal/output_selection.h"
#include "state/generator_state.h"
#include "support/channel_rig.h"
#include "support/control_text.h"
#include "support/menu_marks.h"
#include "userlevels/user_levels_panel.h"

namespace kvr::test {

struct SignalRig : ChannelRig {
    GeneratorState state;
    UserLevelsPanel userLevels;
    AnalyzerPanel analyzer;
    HdrPanel hdr;
    SignalControls controls{userLevels.GroupBox4,     analyzer.GroupBox14, analyzer.USBRange_RB,
                            analyzer.ManualUSBOutBox, analyzer.USBOut_RB,  analyzer.USBRes_RB,
                            analyzer.WarningLabel,    hdr.Update_PB};
    FormatSelection formats{state, channel};
    OutputSelection outputs{state, channel, controls};
    ChannelSelection channels{state, channel, controls};

    explicit SignalRig(bool authorized = true, bool summit = true) : ChannelRig(authorized) {
        state.KestrelSummit = summit;
        state.setDefaultMarks();
    }
};

// Every repaint of the watched labels as "Name text after N lines": a label announcing a choice
// must be on screen before the choice's first command goes out.
struct RepaintLog {
    QStringList entries;
    std::vector<Subscription> watching;

    RepaintLog(const ScriptedUnit& unit, std::vector<std::pair<QString, Label*>> labels) {
        for (const auto& [name, label] : labels) {
            watching.push_back(label->repaintRequested.connect([this, &unit, name, label] {
                entries.append(QString("%1 %2 after %3 lines")
                                   .arg(name, textOf(*label))
                                   .arg(unit.transcript.size()));
            }));
        }
    }
};

}  // namespace kvr::test
