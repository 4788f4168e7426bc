// PLACEHOLDER until the QtSerialPort binding lands.
#pragma once
