/*
 * Composes the program's help from a table with one entry per command and a block of common text.
 * ctlUsage() gives either one command's synopsis and description or a list of the synopses, and
 * ends both forms with the common block, so options and exit statuses are written once. It needs
 * no session and no unit.
 */
#include <array>
#include <string>
#include <string_view>

#include "cli/ctl_session.h"

namespace kvr {

namespace {

// The members are views, so the entries must be made from string literals, which last as long as
// the program.
struct CommandHelp {
    // Compared letter for letter with the word given to ctlUsage(). It must not be empty, because
    // the empty word asks for the general help.
    std::string_view name;
    // Printed in two places: after "Usage:" in the command's own help, and with two spaces before
    // it in the general list. Where it runs over several lines, the later lines carry their own
    // indentation, as neither place adds any to them.
    std::string_view synopsis;
    // Wrapped by hand, with a line end after the last line; ctlUsage() adds one more to make the
    // blank line before the common block.
    std::string_view text;
};

// The size must match the number of entries. One entry too many does not compile, but one too few
// leaves an entry with an empty name, which ctlUsage() would match for the empty command and print
// in place of the general help. The general list follows the order given here. Defaults and limits
// quoted in the texts, such as the settle time of 2000, are plain words tied to no constant, so a
// change in a command's code has to be repeated here.
constexpr std::array<CommandHelp, 13> kCommands{{
    {"ports", "ports",
     "Lists the serial ports the system has and, for each one that answers as a KVR-4100, its\n"
     "edition and its generator and analyzer firmware, probed as the window's scan probes them:\n"
     "all at once, so silent ports cost one reply time-out (1 s) in all.\n"},
    {"info", "info",
     "Prints the model, id, generator and analyzer firmware and edition of the unit found (the\n"
     "first port that answers as a KVR-4100, or those named with --port).\n"},
    {"send", "send LINE...",
     "Sends each line to the unit exactly as typed, as the USB tab's console does, and prints "
     "each\n"
     "reply on a line of its own.\n"},
    {"pattern", "pattern NAME",
     "Chooses a pattern by its captions as the Pattern menu shows them: the submenu, a slash and\n"
     "the item (\"Grayscale 0%-100%/50% Window\"), or the item alone for the first submenu that\n"
     "holds it.\n"},
    {"format", "format NAME",
     "Chooses a video format by its caption (\"1080p59.94\", the 2D families first) or with its\n"
     "submenu (\"3D Top-and-Bottom/1080p59.94\").\n"},
    {"output", "output NAME",
     "Chooses an output by its caption: \"YCbCr 4:2:2 8-bit\", \"YCbCr 4:2:2 10-bit\",\n"
     "\"YCbCr 4:4:4\", \"RGB-Video\" or \"RGB-PC\".\n"},
    {"deep-color", "deep-color NAME",
     "Chooses deep colour by its caption: \"Off (8-bit/24-bit)\", \"10-bit/30-bit\" or\n"
     "\"12-bit/36-bit\".\n"},
    {"hdr",
     "hdr MODE [--max-l N] [--min-l N] [--max-cll N] [--max-fall N] [--eotf NAME]\n"
     "      [--primaries NAME] [--red X,Y] [--green X,Y] [--blue X,Y] [--white X,Y]",
     "Chooses an HDR mode as the HDR tab's buttons do: \"Off\", \"HDR10_1\", \"HDR10_2\" or\n"
     "\"HLG\". With HDR10_1 or HDR10_2 the options first fill that mode's metadata set: the\n"
     "luminances as typed into the tab, the EOTF (\"TG SDR\", \"TG HDR\", \"ST 2084\"), a\n"
     "primaries preset (\"Rec 2020\", \"DCI-P3\", \"Rec 709\") and then single chromaticities.\n"
     "Fields left out keep the tab's values. When the mode is on already, the set goes out as\n"
     "\"Update\" sends it. A Max L, Max CLL or Max FALL the tab would not send is refused.\n"},
    {"user", "user PATTERN [--mode percent|8-bit|10-bit] --levels A[,B,C]",
     "Shows a user pattern as the User Values tab's buttons do: window, field, checkerboard or\n"
     "inv-checkerboard at one grey level, color-window or color-field at three levels (red,\n"
     "green, blue). --mode chooses the user value mode first (percent when none was chosen);\n"
     "levels are whole numbers, limited to the mode's valid range as the tab limits them.\n"},
    {"play", "play FILE [--delay-ms N]",
     "Replays a history file row by row as the history list's Send and Send Next do, waiting N\n"
     "milliseconds between rows (0 when left out). A row the list would refuse to send (a cell\n"
     "that is not one short line of printable text) stops the replay before any of its lines goes\n"
     "out, and is named. A row whose pattern name no replay rule knows sends nothing, as in the\n"
     "list, and is listed as \"nothing sent\".\n"},
    {"verify",
     "verify [--formats LIST] [--outputs LIST] [--runs grayscale,colors]\n"
     "         [--tolerance CODES] [--settle-ms N] [--csv FILE] [--json FILE]",
     "For each format and each output (names as the format and output commands take them,\n"
     "separated by commas; without a list, the one Quick Setup sets: 1080p59.94, RGB-Video):\n"
     "prepares the unit as the analyzer tab's Quick Setup does, chooses the format and the output\n"
     "(one the window would disable stops the command, exit status 2), waits the settle time for\n"
     "the analyzer to lock (--settle-ms, default 2000, 0 allowed), then runs the Grayscale and\n"
     "Colors measurements (--runs names one or both). Prints the worst delta of each format,\n"
     "output and run. --tolerance is in codes of the display depth (default 1, the last-bit\n"
     "rounding between depths); a step whose run computes no delta (Colors with YCbCr input) is\n"
     "not compared and decides nothing. --csv and --json write every step (format, output, run,\n"
     "step, component, expected, measured, delta, status, verdict, time) and the unit's identity;\n"
     "they are rewritten after each run, and a stopped verify says in them where it stopped.\n"
     "After verify, --json FILE names the report; before the command, --json prints the result\n"
     "as JSON.\n"
     "Exit status: 0 every compared delta within the tolerance, 1 a delta outside it or a step\n"
     "not measured, 2 usage error or refused choice, 3 no unit or the link was lost.\n"},
    {"patches",
     "patches [--server HOST[:PORT]] [--verify [--tolerance CODES] [--csv FILE]]\n"
     "         [--count N]",
     "Shows the calibration software's patches on the unit as the window's Calibration menu\n"
     "does: connects to its server (default 127.0.0.1:20002; while it is not up, tries again\n"
     "every second) and sends each patch it sends through the user colour commands. With\n"
     "--verify each patch is read back through the analyzer and compared as the window's\n"
     "\"Verify Patches with the Analyzer\" compares it (--tolerance in codes, default 0); one\n"
     "line per patch, then the counts. The session ends when the software closes the\n"
     "connection, after N patches with --count, or on Ctrl-C (SIGINT) or SIGTERM; --csv then\n"
     "writes the patch report the window's \"Save Patch Report...\" writes, also when the link\n"
     "to the unit was lost.\n"
     "Exit status: 0 every patch shown (and verified), 1 a patch mismatched or had no reply,\n"
     "or the connection failed, 2 usage error, 3 no unit or the link was lost.\n"},
    {"script", "script FILE|-",
     "Runs one command of the above per line (ports and script excepted) in one session, so that\n"
     "rules that depend on earlier choices hold across lines; '#' starts a comment, quotes keep\n"
     "spaces in a name. The first line refused or failed stops the script and is named.\n"},
}};

// Follows both forms of the help. The exit statuses listed at its end are those of CtlResult, kOk
// to kNoUnit as 0 to 3, and have to be kept in step with them by hand.
constexpr std::string_view kCommon =
    "A choice the window would disable is refused before anything is sent, with the reason.\n"
    "\n"
    "Options:\n"
    "  --port DEVICE  look for the unit on this serial device only (may be repeated)\n"
    "  --window       run the command in a running KVR-4100 Desktop window, through its control\n"
    "                 socket (without it, a window holding a unit is used when one runs)\n"
    "  --json         print the result as JSON\n"
    "  --quiet        print no messages on standard error\n"
    "  -h, --help     print this help (after a command: that command's help)\n"
    "  -v, --version  print the version\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 usage error or refused choice, 3 no unit found, the port\n"
    "failed or the link was lost.\n";

}  // namespace

// Looks for an entry with exactly this name and falls back to the general help when there is none.
// That covers the default empty argument and also an unknown word: "foo" gives the list of
// commands, not an error.
std::string ctlUsage(std::string_view command) {
    for (const CommandHelp& help : kCommands) {
        if (help.name == command) {
            // For "info" this gives the usage line, a blank line, the description, a blank line
            // and the common block. The views are made into strings first because joining a string
            // and a string_view with + is not defined before C++26.
            return "Usage: kvr4100-ctl [OPTION]... " + std::string(help.synopsis) + "\n\n" +
                   std::string(help.text) + "\n" + std::string(kCommon);
        }
    }
    std::string text =
        "Usage: kvr4100-ctl [OPTION]... COMMAND [ARGUMENT]...\n"
        "Drives a KVR-4100 from scripts and test benches, over the same rules as the window.\n"
        "\n"
        "Commands:\n";
    for (const CommandHelp& help : kCommands) {
        // Only the synopsis is shown here, so "output" appears as "  output NAME". The longer
        // description is left to the command's own help.
        text += "  " + std::string(help.synopsis) + "\n";
    }
    // The last synopsis already ended its line, so this line end makes the blank line before the
    // common block.
    return text + "\n" + std::string(kCommon);
}

}  // namespace kvr
