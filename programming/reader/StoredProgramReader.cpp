#include "programming/reader/StoredProgramReader.h"

#include "core/config/TextEncoding.h"
#include "core/protocol/EepromMap.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace vantrel::programming {

namespace proto = vantrel::protocol;

namespace {

constexpr int kHeaderLength = static_cast<int>(proto::kLongueurEnteteCondition);
constexpr int kTimeBlockLength = static_cast<int>(proto::kLongueurBlocHoraire);
constexpr int kOtherBlockLength = 5;
constexpr int kInputRecordLength = static_cast<int>(proto::kLongueurEnregistrementEntree);
constexpr std::uint8_t kBlockHoraire = 9;
constexpr std::uint8_t kRecordClock = 9;
constexpr std::uint8_t kRecordCycle = 11;

// Scaling of the raw value of an input test, by input slot.
double scaledInput(int slot, int raw)
{
    if (slot <= 1)
        return raw * 16.0 / 100.0 + 4.0;
    if (slot <= 3)
        return raw * 10.0 / 100.0;
    return raw;
}

} // namespace

QString commentText(const QByteArray& bytes)
{
    const std::string utf8
        = core::config::eightBitToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                       core::config::TextEncoding::Windows1252);
    QString text = QString::fromStdString(utf8);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

// The walk over the program area: reads that stop at the first failure and
// never reach the run-mode byte at 255, where the area ends.
// The program area ends below the run-mode byte: a transfer never stores
// anything at or beyond it, so a program that would reach it is not one.
constexpr int kFinZoneProgramme = proto::kFinZoneProgramme;

class StoredProgramReader::Walk {
public:
    explicit Walk(core::DeviceRequests& requests) : requests_(requests) { }

    enum class Stop { None, Failed, PastEnd };

    [[nodiscard]] Stop stop() const { return stop_; }
    [[nodiscard]] bool stopped() const { return stop_ != Stop::None; }

    // True when length bytes from address lie within the program area; else
    // the walk stops.
    bool fits(int address, int length)
    {
        if (!stopped() && address + length > kFinZoneProgramme)
            stop_ = Stop::PastEnd;
        return !stopped();
    }

    // The byte at address; 0 once the walk has stopped.
    std::uint8_t byte(int address)
    {
        if (stopped())
            return 0;
        const auto read = requests_.litEEprom(address);
        if (!read.ok) {
            stop_ = Stop::Failed;
            return 0;
        }
        return read.value;
    }

    // The signed word at address (low byte) and address + 1, read as two
    // bytes so that the walk stops at the first one that fails.
    std::int16_t word(int address)
    {
        const int low = byte(address);
        const int high = byte(address + 1);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low + 256 * high));
    }

private:
    core::DeviceRequests& requests_;
    Stop stop_ = Stop::None;
};

StoredProgramReader::StoredProgramReader(core::DeviceRequests& requests, ProgramStore& store, services::Texts texts,
                                         services::Prompter& prompter, services::Clock& clock,
                                         const core::config::ListControl& listeSorties)
    : requests_(requests), store_(store), texts_(std::move(texts)), prompter_(prompter), clock_(clock),
      listeSorties_(listeSorties)
{
}

// Reads the record that starts at a, whose first byte is first, into c and
// moves a past it. False when the walk stopped inside it.
bool StoredProgramReader::readRecord(Walk& walk, int& a, std::uint8_t first, int k, const QString& baseName,
                                     Condition& c) const
{
    if (first == proto::MARQUE_COMMENTAIRE) {
        if (!walk.fits(a, 2))
            return false;
        const int n = walk.byte(a + 1);
        if (walk.stopped() || !walk.fits(a, 2 + n))
            return false;
        QByteArray characters;
        for (int i = 0; i < n && !walk.stopped(); ++i)
            characters.append(static_cast<char>(walk.byte(a + 2 + i)));
        c.commentaire = commentText(characters);
        a += 2 + n;
        if (!walk.fits(a, 1))
            return false;
        first = walk.byte(a);
    }

    // The header.
    if (walk.stopped() || !walk.fits(a, kHeaderLength))
        return false;
    c.sortie = first;
    c.nom = baseName + u' ' + QString::number(c.sortie - 2) + u'-' + QString::number(k);
    if (c.sortie < listeSorties_.count()) {
        const auto format = listeSorties_.itemData(c.sortie);
        if (format >= std::numeric_limits<std::int16_t>::min() && format <= std::numeric_limits<std::int16_t>::max())
            c.format = static_cast<std::int16_t>(format);
    }
    c.rang = static_cast<std::int16_t>(k);
    const int nb = walk.byte(a + 1);
    const std::uint8_t flags = walk.byte(a + 2);
    const std::uint8_t byte3 = walk.byte(a + 3);
    const std::uint8_t selector = walk.byte(a + 4);
    if ((selector & 0x80U) == 0) {
        c.valeur = byte3 + 256 * selector; // the word at 3, below 32768
    } else {
        c.recopieEntree = static_cast<std::int16_t>((byte3 & 0x7FU) + (c.format != 0 ? 1 : 0));
        c.valeur = walk.word(a + 5);
        c.offset = walk.word(a + 7);
    }
    c.temporisation = walk.word(a + 11);
    a += kHeaderLength;

    // The two time blocks of a window.
    for (int block = 0; (flags & 0x01U) != 0 && block < 2; ++block) {
        if (walk.stopped() || !walk.fits(a, kOtherBlockLength))
            return false;
        if (walk.byte(a) != kBlockHoraire) {
            a += kOtherBlockLength;
            continue;
        }
        if (walk.stopped() || !walk.fits(a, kTimeBlockLength))
            return false;
        const bool start = walk.byte(a + 1) != 0;
        const std::int16_t h = walk.byte(a + 2);
        const std::int16_t m = walk.byte(a + 3);
        const std::int16_t s = walk.byte(a + 4);
        if (start) {
            c.jour = JOUR_PLAGE;
            c.heure = h;
            c.minute = m;
            c.seconde = s;
        } else {
            c.plageFinJour = JOUR_PLAGE;
            c.plageFinHeure = h;
            c.plageFinMinute = m;
            c.plageFinSeconde = s;
        }
        a += kTimeBlockLength;
    }

    // The input records.
    for (int r = 0; r < nb; ++r) {
        if (walk.stopped() || !walk.fits(a, kInputRecordLength))
            return false;
        const std::uint8_t type = walk.byte(a);
        if (type == kRecordClock) {
            c.jour = walk.byte(a + 2);
            c.heure = walk.byte(a + 3);
            c.minute = walk.byte(a + 4);
            c.seconde = walk.byte(a + 5);
        } else if (type == kRecordCycle) {
            c.jour = JOUR_CYCLE;
            c.plageFinMinute = walk.byte(a + 2);
            c.plageFinHeure = walk.byte(a + 3);
            c.heure = walk.byte(a + 4);
            c.minute = walk.byte(a + 5);
            c.seconde = walk.byte(a + 6);
        } else if (type < Condition::kSlots) {
            // The test of an input slot; records of other types store nothing.
            const int slot = type;
            c.setOperateur(slot, walk.byte(a + 1));
            c.setNumero(slot, type);
            const int raw1 = walk.byte(a + 2) + 256 * walk.byte(a + 3);
            const int raw2 = walk.byte(a + 4) + 256 * walk.byte(a + 5);
            c.setValeur1(slot, scaledInput(slot, raw1));
            c.setValeur2(slot, scaledInput(slot, raw2));
        }
        a += kInputRecordLength;
    }
    return !walk.stopped();
}

LectureProgramme StoredProgramReader::litProgramme()
{
    const core::BusyScope busy(requests_.state());
    Walk walk(requests_);
    LectureProgramme result;

    int a = proto::EE_PROGRAMME;
    std::uint8_t first = walk.byte(a);
    if (walk.stopped())
        return result; // EchecLecture: the link has shown why
    if (first == proto::FIN_PROGRAMME) {
        result.resultat = ResultatLecture::AucunProgramme;
        return result;
    }

    const QString baseName = texts_(QStringLiteral("Electro Vanne Bist."));
    for (int k = 1; first != proto::FIN_PROGRAMME; ++k) {
        Condition c;
        if (!readRecord(walk, a, first, k, baseName, c))
            break;
        result.programme.add(c, 0);
        clock_.processEventsExceptInput();
        if (!walk.fits(a, 1))
            break;
        first = walk.byte(a);
        if (walk.stopped())
            break;
    }

    if (walk.stopped())
        result.programme = Conditions(); // a program read in part is no program
    switch (walk.stop()) {
    case Walk::Stop::Failed: result.resultat = ResultatLecture::EchecLecture; return result;
    case Walk::Stop::PastEnd:
        prompter_.message(texts_(QStringLiteral("The program stored in device %1 runs past the end of its program "
                                                "area (address %2): it was not read, and config.xml keeps its "
                                                "program."))
                              .arg(requests_.state().usbID)
                              .arg(kFinZoneProgramme - 1),
                          QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
        result.resultat = ResultatLecture::HorsMemoire;
        return result;
    case Walk::Stop::None: break;
    }
    result.resultat
        = store_.sauveConditions(result.programme) ? ResultatLecture::Enregistre : ResultatLecture::EchecEnregistrement;
    return result;
}

} // namespace vantrel::programming
