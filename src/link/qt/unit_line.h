// The unit's serial line on a QtSerialPort port: how every port the program opens for the unit is
// set, whichever thread opens it.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QSerialPort;
QT_END_NAMESPACE

namespace kvr {

// Eight data bits, no parity, one stop bit, no flow control, at `baud`. A closed port keeps them
// for its open; an open port applies each to the device at once.
void setUnitLine(QSerialPort& port, int baud);
// Whether the port is set so already: on an open port each setting that is set costs the device a
// reconfiguration (on a UART, several register writes), so a port opened for the unit is left as
// it is.
bool hasUnitLine(const QSerialPort& port, int baud);
// Right after an open. Opening a tty raises DTR; the unit's link expects it low. A
// pseudo-terminal refuses the request, which is harmless.
void lowerDataTerminalReady(QSerialPort& port);

}  // namespace kvr
