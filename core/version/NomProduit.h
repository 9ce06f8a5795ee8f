#pragma once

// The product names that the version reply's product code stands for.

#include <QString>

#include <cstdint>

namespace vantrel::core {

// The name of the product with this code (byte 2 of the version reply).
// variant selects the second name that a few products carry (codes 1, 19
// and 20); every caller of the program passes 0. A code that no product
// has gives "Generic Sennet"; code 14 gives an empty text.
[[nodiscard]] QString nomProduit(int code, std::uint16_t variant);

} // namespace vantrel::core
