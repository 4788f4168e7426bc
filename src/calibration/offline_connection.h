// The calibration client's connection in a program that does not talk to the calibration software
// (kvr4100-ctl, which links no network library): every attempt fails at once and says why.
#pragma once

#include <memory>

#include "calibration/network_connection.h"

namespace kvr {

std::unique_ptr<NetworkConnection> makeOfflineConnection();

}  // namespace kvr
