/*
 * Holds the text that main prints to standard output for --help before it ends with status 0. The
 * text is a hand-kept copy of facts that the code sets elsewhere: defaults come from Options,
 * ranges from the rules in options.cpp, replies from UnitModel, scaling and clamping from Analyzer
 * and the line limit from LineAssembler. Nothing ties the two together, so a change on either side
 * has to be repeated on the other.
 */
#include "help_text.h"

namespace emu {

// Builds a new string on each call; main uses it at once through c_str() on the temporary, which
// lives until the fputs call is over.
std::string helpText() {
    // The raw literal prints backslashes such as \r and \xHH as typed and keeps each line break
    // and indent, so the text starts right after the opening parenthesis to avoid a blank first
    // line. A closing parenthesis directly followed by a double quote would end it early. With the
    // defaults, UColorRGB10 and then 102305120000 make @Cval? answer 2048 0 4092: green 512, blue
    // 0 and red 1023, each times four. With --depth 8, red 1023 / 4 = 255.75 rounds to 256 and is
    // clamped to 255.
    return R"(Usage: kvr4100-emulator [OPTION]...
Emulates a KVR-4100 test-signal generator with its built-in analyzer on a
pseudo-terminal, so KVR-4100 Desktop can be tried without a unit.

The first line written to standard output is the device path of the
pseudo-terminal (for example /dev/pts/7); point the program or a terminal at
it. Messages go to standard error. The emulator runs until SIGINT or SIGTERM
(exit status 0), or until --hangup-after ends it.

Unit:
  --edition kestrel|summit  edition reported by "Model?" (default summit)
  --firmware N              firmware number in the "ver?" reply, 0..99,
                            printed as two digits (default 30)

Analyzer:
  --input rgb|ycbcr         input type reported by "@InType?" and the order
                            of "@Cval?" values (default rgb)
  --depth 8|10|12           input bit depth reported by "@BitDepth?" and used
                            by "@Cval?" (default 12)

Simulated device under test between generator and analyzer:
  --dut-gain G              multiply each 10-bit code by G, 0..100 (default 1.0)
  --dut-offset O            add O 10-bit codes, -1023..1023 (default 0)
  --dut-noise N             add uniform noise of +-N 10-bit codes, 0..1023
                            (default 0)
  --seed S                  seed for the noise, for repeatable runs
                            (default: a random seed)

Timing and files:
  --latency-ms N            wait N milliseconds before each reply, 0..60000
                            (default 0)
  --transcript FILE         write every received command line to FILE, one
                            line each, exactly as received, flushed at once
  --link PATH               also create the symbolic link PATH to the device;
                            an existing symbolic link is replaced, the link is
                            removed at exit

Fault injection:
  --silent                  never answer anything
  --error-on CMD            answer "ER 01" instead of the usual reply to the
                            exact command line CMD (may be repeated)
  --byte-by-byte            send each reply one byte at a time, 2 ms apart
  --stray TEXT              send TEXT before every reply; the escapes \r \n
                            \t \\ and \xHH are understood
  --hangup-after N          after answering N command lines, hang up the
                            device (the program sees the port close) and exit 0

  -h, --help                show this help and exit

Replies (each line ends with CR LF; lines are ended by CR, LF is ignored):
  ver?          KVR-4100 v1.NN            then OK  (NN = --firmware)
  Model?        KVR-4100 Kestrel Summit   then OK  (or KVR-4100 Kestrel)
  id?           ID 4100-000123            then OK
  @ver?         ANZ v1.05                 then OK
  @InType?      RGB or YCbCr              then OK
  @BitDepth?    8, 10 or 12               then OK
  @Cval?        three numbers, G B R for RGB input or Y Cb Cr for YCbCr
                input, at the analyzer depth, then OK
  UColorRGB10   OK; the next line (12 digits: red, green, blue 10-bit codes
                of 4 digits each) sets the colour "@Cval?" measures, OK
  UColorR10, UColorG10, UColorB10
                OK; the next line (the 10-bit code in plain digits) sets
                that component of the colour, OK
  DeepColor8, DeepColor10, DeepColor12
                OK; the output depth for RGB and YCbCr 4:4:4 outputs
  YCC422B8, YCC422B10 then YCbCr422
                OK; a 4:2:2 output at that depth (deep colour does not
                apply until RGBVideo, RGBPC or YCbCr444)
  other lines   OK
  a line longer than 4096 bytes is answered ER 02 and discarded.

The analyzer sees the generator's colour through the cable. The generator
starts at 12-bit deep colour; an 8-bit output drops the two low bits of each
10-bit code. The codes are scaled to the analyzer depth (x4 at 12 bits, /4
rounded at 8 bits), after the device under test, clamped to the depth's
range. For YCbCr input the codes are converted with BT.709 coefficients to
video-range Y, Cb, Cr. The colour is black until the first colour command.
)";
}

}  // namespace emu
