#include "core/link/MultiUsb.h"

#include "core/dates/GestionDate.h"
#include "core/link/LinkBytes.h"
#include "core/protocol/DeviceProtocol.h"

#include <algorithm>

namespace vantrel::core {
namespace {

bool usable(platform::UsbHandle handle) { return handle > 0; }

} // namespace

std::optional<BadRequestValue> firstValueOutsideByte(std::span<const int> request, std::size_t count)
{
    const std::size_t end = std::min(count, request.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (request[i] < 0 || request[i] > 255)
            return BadRequestValue{i, request[i]};
    }
    return std::nullopt;
}

MultiUsb::MultiUsb(platform::UsbDeviceLibrary& usb, ConnectionState& state, services::Clock& clock,
                   services::Prompter& prompter, const services::RegionalSettings& region)
    : usb_(usb), state_(state), clock_(clock), prompter_(prompter), region_(region)
{
}

MultiUsb::~MultiUsb() { fermeUSB(); }

platform::UsbHandle MultiUsb::openHandle(std::int32_t id)
{
    const platform::UsbHandle handle = usb_.openDevice(id);
    if (!usable(handle) && !openDenied_ && usb_.lastOpenFailure() == platform::OpenFailure::NoPermission) {
        openDenied_ = true;
        deniedText_ = QString::fromStdString(usb_.lastError());
    }
    return handle;
}

bool MultiUsb::ouvreUSB(std::int32_t id)
{
    fermeUSB();
    openDenied_ = false;
    deniedText_.clear();
    handleEcriture_ = openHandle(id);
    handleLecture_ = openHandle(id);
    const bool opened = usable(handleEcriture_) && usable(handleLecture_);
    // Once the device could be opened, a later refusal is news again.
    if (opened)
        deniedReported_.erase(id);
    return opened;
}

void MultiUsb::fermeUSB()
{
    if (usable(handleLecture_)) {
        usb_.cancel(handleLecture_);
        usb_.close(handleLecture_);
    }
    if (usable(handleEcriture_) && handleEcriture_ != handleLecture_)
        usb_.close(handleEcriture_);
    handleLecture_ = 0;
    handleEcriture_ = 0;
}

bool MultiUsb::send(std::span<const std::uint8_t> bytes)
{
    // A request whose reply could not be read is not sent at all: a device
    // that cannot be opened fails at the read, as a time-out.
    if (!usable(handleEcriture_) || !usable(handleLecture_))
        return false;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        if (usb_.write(handleEcriture_, bytes))
            return true;
    }
    return false;
}

bool MultiUsb::envoiTrame(std::span<const int> request, std::size_t length)
{
    const bool withCrc = length == protocol::kRequestLength;
    // Bytes 14 and 15 of a 16-byte request are the CRC, whatever they hold.
    const std::size_t checked = withCrc ? protocol::kRequestCrcOffset : length;
    const bool valid = !firstValueOutsideByte(request, checked);

    std::vector<std::uint8_t> buffer(length, 0);
    if (valid) {
        for (std::size_t i = 0; i < std::min(checked, request.size()); ++i)
            buffer[i] = static_cast<std::uint8_t>(request[i]);
        if (withCrc) {
            const std::int16_t crc = calculeCRC(buffer, protocol::kRequestCrcOffset);
            buffer[protocol::kRequestCrcOffset] = poidsFaible(crc);
            buffer[protocol::kRequestCrcOffset + 1] = poidsFort(crc);
        }
    }
    clock_.sleep(kPause);
    return valid && send(buffer);
}

bool MultiUsb::envoiTrameBrute(std::span<const int> request, std::size_t length)
{
    if (request.size() < length || firstValueOutsideByte(request, length))
        return false;
    std::vector<std::uint8_t> buffer(length);
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<std::uint8_t>(request[i]);
    return send(buffer);
}

void MultiUsb::closeAfterSilence()
{
    if (usable(handleLecture_))
        usb_.close(handleLecture_);
    if (usable(handleEcriture_) && handleEcriture_ != handleLecture_)
        usb_.close(handleEcriture_);
    handleLecture_ = 0;
    handleEcriture_ = 0;
}

TrameReponse MultiUsb::read(std::size_t length, bool checked)
{
    TrameReponse buffer(length, 0);
    const std::size_t got
        = usable(handleLecture_) ? std::min(usb_.read(handleLecture_, buffer, readTimeout_), length) : 0;
    if (got == 0) {
        closeAfterSilence();
        state_.timeOut = true;
        return TrameReponse(length, 0);
    }
    if (!checked) {
        state_.timeOut = false;
        return buffer;
    }
    // A short reply is a failed reply: zero padding would keep the CRC at 0
    // with the bytes in the wrong places.
    if (got < length || platform::crc16Modbus(buffer) != 0) {
        state_.crcError = true;
        return TrameReponse(length, 0);
    }
    state_.timeOut = false;
    state_.crcError = false;
    return buffer;
}

TrameReponse MultiUsb::litTrame(std::size_t n)
{
    const std::size_t length = n + protocol::kReplyCrcLength;
    if (state_.timeOut)
        return TrameReponse(length, 0);
    clock_.sleep(kPause);
    return read(length, true);
}

TrameReponse MultiUsb::litTrameBrute(std::size_t n)
{
    if (state_.timeOut)
        return TrameReponse(n, 0);
    return read(n, false);
}

QString MultiUsb::accessDeniedText() const
{
    const QString source = QString::fromLatin1(kAccessDenied);
    QString text = texts_ ? (*texts_)(source) : source;
    if (!deniedText_.isEmpty()) {
        QString detail = deniedText_;
        detail[0] = detail[0].toUpper();
        text += u'\n' + detail;
    }
    return text;
}

QString MultiUsb::boxTitle(const QString& title) const
{
    return texteDateHeure(clock_.now(), region_.locale()) + u' ' + title;
}

void MultiUsb::refuse(const QString& reason, bool show)
{
    const BusyScope busy(state_);
    state_.timeOut = true;
    state_.crcError = false;
    if (show)
        prompter_.message(reason, boxTitle(QString()), services::MessageButtons::Ok, services::MessageIcon::None);
}

bool MultiUsb::echangeUSB(std::int32_t id, std::span<const int> request, std::size_t requestLength, TrameReponse& reply,
                          std::size_t n, const QString& message, bool show, const QString& title)
{
    const BusyScope busy(state_);
    reply.assign(n + protocol::kReplyCrcLength, 0);

    const std::size_t checked = requestLength == protocol::kRequestLength ? protocol::kRequestCrcOffset : requestLength;
    if (const auto bad = firstValueOutsideByte(request, checked)) {
        fermeUSB();
        const services::Message reason
            = services::Message(QStringLiteral("Request not sent: byte %1 would be %2, outside 0 to 255."))
                  .arg(static_cast<long long>(bad->index))
                  .arg(static_cast<long long>(bad->value));
        refuse(texts_ ? (*texts_)(reason) : reason.english(), show);
        return false;
    }

    int attempts = 0;
    TrameReponse r;
    fermeUSB();
    do {
        (void)ouvreUSB(id);
        state_.timeOut = false;
        state_.crcError = false;
        (void)envoiTrame(request, requestLength);
        r = litTrame(n);
        if (state_.timeOut || state_.crcError)
            ++attempts;
        fermeUSB();
    } while ((state_.timeOut || state_.crcError) && attempts < kAttempts);

    const bool good = !state_.timeOut && !state_.crcError;
    if (good) {
        reply = std::move(r);
        return true;
    }
    if (show && state_.timeOut && openDenied_) {
        // The device is there, and no retry makes it openable: told once.
        if (deniedReported_.insert(id).second)
            prompter_.message(accessDeniedText(), boxTitle(title), services::MessageButtons::Ok,
                              services::MessageIcon::None);
    } else if (show) {
        const QString text
            = message + (state_.timeOut ? QStringLiteral(" (Time Out)") : QStringLiteral(" (CRC error)"));
        prompter_.message(text, boxTitle(title), services::MessageButtons::Ok, services::MessageIcon::None);
    }
    return false;
}

} // namespace vantrel::core
