#pragma once

// One condition of the output program: which output it drives, to which
// state or value, after which delay, and on which day or at which time.
//
// A plain value: a new Condition holds the empty text, 0 and false
// everywhere. Its members are public and read and written directly; the
// nine input slots of the five indexed members are reached through their
// accessors, which check the slot number.

#include <QString>

#include <array>
#include <cstdint>

namespace vantrel::programming {

// Day codes of Condition::jour.
inline constexpr std::int16_t JOUR_AUCUN = 0;  // no time part
inline constexpr std::int16_t JOUR_PLAGE = 11; // a time window
inline constexpr std::int16_t JOUR_CYCLE = 12; // a period of days
// Any other code is a day as the day list gives it (1 Monday to 7 Sunday,
// 8 every day, ...), with the start time in heure, minute, seconde.

class Condition {
public:
    static constexpr int kSlots = 9;        // input slots 0 to 8
    static constexpr int kStoredSlots = 8;  // slots 0 to 7 are stored and copied

    QString nom;                    // display name
    std::int16_t sortie = 0;        // device output number
    std::int16_t rang = 0;          // position number given at creation; only stored
    std::int16_t format = 0;        // value kind: the output's format code; 0 = a state
    double valeur = 0;              // state (0 "Close", 1 "Open") or value
    std::int16_t temporisation = 0; // delay, in seconds
    double offset = 0;              // offset of the value
    std::int16_t jour = 0;          // day code (JOUR_AUCUN, JOUR_PLAGE, JOUR_CYCLE or a day)
    std::int16_t heure = 0;         // start hour; with JOUR_CYCLE the hour of the time of day
    std::int16_t minute = 0;        // start minute; with JOUR_CYCLE the minute of the time of day
    std::int16_t seconde = 0;       // start second; with JOUR_CYCLE the period in days
    std::int16_t plageFinJour = 0;  // day code of the end of a time window
    std::int16_t plageFinHeure = 0;   // end hour; with JOUR_CYCLE the start month
    std::int16_t plageFinMinute = 0;  // end minute; with JOUR_CYCLE the start day of the month
    std::int16_t plageFinSeconde = 0; // end second
    std::int16_t recopieEntree = 0;   // input whose value the output copies
    // Regulation settings: carried along, used by no operation.
    bool regulation = false;
    QString consigne;
    QString deltaAction;
    QString dureeAction;
    QString filtreRetour;
    QString consigneS1;
    QString consigneS2;
    std::int16_t entreeConsigne = 0;
    QString periodeEchantillonnage;
    QString typeCourbe;
    QString recopieSortie;
    bool derivee = false;
    bool integrale = false;
    QString actionDerivee;
    QString actionIntegrale;
    QString commentaire; // comment of the condition

    // The input slots. A write with a slot outside 0 to 8 is ignored. A read
    // of numero, operateur or valeur2 outside 0 to 8 throws
    // std::out_of_range; tempo and valeur1 give 0 there.
    [[nodiscard]] std::uint8_t numero(int index) const;
    void setNumero(int index, std::uint8_t value);
    [[nodiscard]] std::uint8_t operateur(int index) const;
    void setOperateur(int index, std::uint8_t value);
    [[nodiscard]] std::int16_t tempo(int index) const;
    void setTempo(int index, std::int16_t value);
    [[nodiscard]] double valeur1(int index) const;
    void setValeur1(int index, double value);
    [[nodiscard]] double valeur2(int index) const;
    void setValeur2(int index, double value);

    // Every member and every slot, 0 to 8.
    friend bool operator==(const Condition&, const Condition&) = default;

private:
    std::array<std::uint8_t, kSlots> numero_{};
    std::array<std::uint8_t, kSlots> operateur_{};
    std::array<std::int16_t, kSlots> tempo_{};
    std::array<double, kSlots> valeur1_{};
    std::array<double, kSlots> valeur2_{};
};

} // namespace vantrel::programming
