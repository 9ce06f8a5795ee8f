#include "core/version/NomProduit.h"

#include <array>

namespace vantrel::core {
namespace {

struct Produit {
    int code;
    const char* nom;
    const char* variante; // nullptr: the same name
};

constexpr std::array kProduits{
    Produit{1, "Fennic", "K508RS"},
    Produit{2, "Pellam L1", nullptr},
    Produit{3, "Pellam L2", nullptr},
    Produit{4, "Tarvik", nullptr},
    Produit{5, "Ostrel", nullptr},
    Produit{6, "Vantrel", nullptr},
    Produit{7, "Vantrel PB", nullptr},
    Produit{8, "Zelt", nullptr},
    Produit{9, "Zelt PB", nullptr},
    Produit{10, "Candrel", nullptr},
    Produit{11, "Volmic", nullptr},
    Produit{12, "Vantrel", nullptr},
    Produit{13, "OstrelMeter", nullptr},
    Produit{14, "", nullptr},
    Produit{15, "Pellam5-12", nullptr},
    Produit{16, "Pellam12-24", nullptr},
    Produit{18, "Harnet", nullptr},
    Produit{19, "Fennic 33", "K508RSF"},
    Produit{20, "Fennic 33", "K508RSF"},
    Produit{23, "Borna-Duo", nullptr},
};

} // namespace

QString nomProduit(int code, std::uint16_t variant)
{
    for (const Produit& produit : kProduits) {
        if (produit.code != code)
            continue;
        if (variant != 0 && produit.variante != nullptr)
            return QString::fromLatin1(produit.variante);
        return QString::fromLatin1(produit.nom);
    }
    return QStringLiteral("Generic Sennet");
}

} // namespace vantrel::core
