// What the About window says: the program, its version and how to work with the unit.
#pragma once

#include "version.h"

namespace kvr {

// Holds the About window's title and body as compile-time C strings, which AboutWindow decodes as
// Latin-1, so a character outside ASCII typed into a UTF-8 source would show as other characters.
inline constexpr const char* kAboutTitle = "About KVR-4100 Desktop";

// The compiler joins these adjacent literals into one string, so KVR_VERSION_TEXT must itself
// expand to a string literal. A source line break adds nothing to the text: a sentence carried
// over to the next literal needs its blank before the closing quote, and only \n starts a new
// paragraph. The text up to the first \n is what AboutWindow sets in bold.
inline constexpr const char* kAboutText =
    "KVR-4100 Desktop\n"
    "Control panel for the KVR-4100 video test-signal generator and HDMI analyzer\n"
    "\n"
    "Version " KVR_VERSION_TEXT
    "  -  First release of the KVR-4100 Desktop\n"
    "\n"
    "Important Notes:\n"
    "1. Connect the KVR-4100 by USB and switch it on before you open this program. If you opened "
    "the program first, close it and open it again; the KVR-4100 does not need to be switched "
    "off.\n"
    "\n"
    "2. If the KVR-4100 is switched off and on again while this program is open, click "
    "\"Reconnect After KVR-4100 Power Cycled\" on the USB tab to connect again without closing "
    "the program. Without reconnecting, the program may stop responding.\n"
    "\n"
    "3. This program only sends commands to the generator functions of the KVR-4100; it never "
    "reads the unit's settings back or keeps in step with them. It works best when it is opened "
    "right after the KVR-4100 has powered up and is then the only thing controlling it. The unit "
    "may ignore a command that is not valid in its current mode, and its front panel and on-screen "
    "status always take precedence over what this program shows.\n"
    "\n"
    "4. This program reproduces the way the KVR-4100 enforces the HDMI, HDR and Rec 2020 rules as "
    "output types, video formats and bit depths change, offers some of the unit's non-standard "
    "test "
    "options, and follows the different capabilities of the Kestrel and Kestrel Summit editions. "
    "Some inconsistencies are to be expected.";

}  // namespace kvr
