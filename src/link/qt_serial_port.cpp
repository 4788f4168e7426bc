// PLACEHOLDER until the QtSerialPort binding lands.
