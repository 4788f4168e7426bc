// The main window's own static texts: headings, notes and the captions beside fields. Captions that
// handlers also use live with the panel model, not here.
#pragma once

namespace kvr::texts {

inline constexpr const char* kWindowTitle = "KVR-4100 Desktop";
inline constexpr const char* kTabUserValues = "User Values";
inline constexpr const char* kTabHdr = "HDR-Rec 2020";
inline constexpr const char* kTabAnalyzer = "Analyzer Demo";
// The trailing blank is part of the tab's name.
inline constexpr const char* kTabUsb = "USB ";

// "User Values" tab.
inline constexpr const char* kUserPatterns = "User Patterns";
inline constexpr const char* kRed = "Red";
inline constexpr const char* kGreen = "Green";
inline constexpr const char* kBlue = "Blue";
inline constexpr const char* kGray = "Gray";
inline constexpr const char* kUserValues = "User Values";
inline constexpr const char* kPercentLabel = "Percent\n0%-100%\n0%-109% \nmin-max";
inline constexpr const char* kHistory = "History";
inline constexpr const char* kRecord = "Record:";
inline constexpr const char* kDragHint = "Click and Drag to Change Order";
// The heading of the pattern column carries eight leading blanks.
inline constexpr const char* kHistoryHeadings[] = {"        Pattern", "Gray", "Red", "Green",
                                                   "Blue"};
inline constexpr int kHistoryColumnWidths[] = {120, 50, 50, 50};

// "HDR-Rec 2020" tab.
inline constexpr const char* kHdrSetNames[] = {"HDR10_1", "HDR10_2"};
inline constexpr const char* kX = "x";
inline constexpr const char* kY = "y";
inline constexpr const char* kWhite = "White";
inline constexpr const char* kMinL = "Min L";
inline constexpr const char* kLuminanceUnit = "cd/m2";
inline constexpr const char* kPrimaryPresets = "Primary Presets";
inline constexpr const char* kEotfHeading = "Electro-Optic\nTransfer Function";
inline constexpr const char* kHdrModes = "HDR Modes";
inline constexpr const char* kUpdateHint =
    "Enter HDR changes \nthen click Update \nor new HDR mode ";
inline constexpr const char* kColorSpace = "UHD/HD Color Space";
inline constexpr const char* kHdrBitDepth = "HDR / Rec 2020 Bit Depth";

// "Analyzer Demo" tab.
inline constexpr const char* kUsbBits = "USB Bits";
inline constexpr const char* kDisplay = "Display";
inline constexpr const char* kAnalyzerDemo = "Analyzer Demo";

// "USB " tab.
inline constexpr const char* kEstablishConnection = "Establish USB Connection";
inline constexpr const char* kPowerOnNote =
    "KVR-4100 must be powered on before opening this application";
inline constexpr const char* kPortNote =
    "The serial port is normally set automatically, else select below:";
inline constexpr const char* kSelectPort = "Select Serial Port:";
inline constexpr const char* kConnected = "Connected:";
inline constexpr const char* kBaudNote1 = " To change KVR-4100 Default Baud Rate:";
// The declared caption doubles the ampersand so that the toolkit shows one; a Qt label shows its
// text as it is, so it holds the single ampersand the user sees.
inline constexpr const char* kBaudNote2 = "Recommended: Use 115200 Baud Rate for most PCs & Macs";
inline constexpr const char* kBaudNote3 = "Select baud rate in Defaults/USB Baud menu, then";
inline constexpr const char* kBaudNote4 = "save using Save Items/Enter and restart the KVR-4100";
inline constexpr const char* kSelectBaud = "Select Alternate Baud Rate:";
inline constexpr const char* kTestConnection = "Test USB Connection";
inline constexpr const char* kReconnectNote =
    "KVR-4100 can be reconnected without closing this application:";
inline constexpr const char* kVerifyConnection = "Verify Connection:";
inline constexpr const char* kCommandLabel = "Type KVR-4100 Command  (followed by Return):";
inline constexpr const char* kReplyLabel = "KVR-4100 Reply:";

// Names for assistive technology where the caption beside a control is a sentence.
inline constexpr const char* kPortName = "Serial Port";
inline constexpr const char* kBaudName = "Baud Rate";
inline constexpr const char* kCommandName = "Command";
inline constexpr const char* kReplyName = "Reply";
inline constexpr const char* kMeasuredName = "Measured values";
inline constexpr const char* kUserValueModeNames[] = {"Percent", "8-bit", "10-bit"};
inline constexpr const char* kHistoryListName = "History";
inline constexpr const char* kResultListName = "Analyzer results";
inline constexpr const char* kResultChartName = "Analyzer chart";
inline constexpr const char* kTransferViewCaption = "Measured against expected";
// In the chart's place when its library cannot be opened, followed by why.
inline constexpr const char* kChartUnavailable = "The chart is unavailable: ";

}  // namespace kvr::texts
