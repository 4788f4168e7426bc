/*
 * Sets and compares the same five line settings, so one added to either function belongs in both.
 */
#include "link/qt/unit_line.h"

#include <QSerialPort>

namespace kvr {

void setUnitLine(QSerialPort& port, int baud) {
    port.setBaudRate(baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

bool hasUnitLine(const QSerialPort& port, int baud) {
    // The port keeps a rate per direction: 9600 in with 19200 out does not match 9600.
    return port.baudRate(QSerialPort::Input) == baud &&
           port.baudRate(QSerialPort::Output) == baud && port.dataBits() == QSerialPort::Data8 &&
           port.parity() == QSerialPort::NoParity && port.stopBits() == QSerialPort::OneStop &&
           port.flowControl() == QSerialPort::NoFlowControl;
}

void lowerDataTerminalReady(QSerialPort& port) {
    // On a closed port Qt only reports an error, so the open must come first.
    port.setDataTerminalReady(false);
}

}  // namespace kvr
