// The backend's side of the conversion table.
#pragma once

#include "backend/api_table.h"

namespace backend {

extern const CApiTable c_api_table;

}  // namespace backend
