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

void setUnitLineWhereDifferent(QSerialPort& port, int baud) {
    if (port.baudRate(QSerialPort::Input) != baud || port.baudRate(QSerialPort::Output) != baud) {
        port.setBaudRate(baud);
    }
    if (port.dataBits() != QSerialPort::Data8) {
        port.setDataBits(QSerialPort::Data8);
    }
    if (port.parity() != QSerialPort::NoParity) {
        port.setParity(QSerialPort::NoParity);
    }
    if (port.stopBits() != QSerialPort::OneStop) {
        port.setStopBits(QSerialPort::OneStop);
    }
    if (port.flowControl() != QSerialPort::NoFlowControl) {
        port.setFlowControl(QSerialPort::NoFlowControl);
    }
}

void lowerDataTerminalReady(QSerialPort& port) {
    port.setDataTerminalReady(false);
}

}  // namespace kvr
