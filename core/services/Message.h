#pragma once

// A message as the logic builds it before it is shown: a source text with
// numbered placeholders %1, %2, ... (as QString::arg numbers them) and the
// values that fill them. The source text is the key of its translation, so
// a translator sees "The program file cannot be read:" once, not once per
// file name; the values are put in after the translation. A value is
// either shown as it is (a file name, a line number) or is itself a
// message, translated in turn ("line %1, column %2").
//
// A translation that does not hold the same placeholders as its source
// text (a translator dropped %2, or typed %3) is not used: the message
// then shows its source text, so that no file name or value is lost.

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace vantrel::services {

class Message {
public:
    // How one looks up the translation of a source text.
    using Lookup = std::function<QString(const QString& source)>;

    Message() = default;

    // A text to translate, whose placeholders the arguments fill.
    explicit Message(QString source) : source_(std::move(source)) { }

    // A value shown as it is, never translated.
    [[nodiscard]] static Message value(QString text)
    {
        Message m(std::move(text));
        m.kind_ = Kind::Value;
        return m;
    }

    // A layout of other messages ("%1\n%2"): filled, not translated.
    [[nodiscard]] static Message layout(QString pattern)
    {
        Message m(std::move(pattern));
        m.kind_ = Kind::Layout;
        return m;
    }

    // The next placeholder's value: a text shown as it is, a number, or a
    // message translated with this one.
    Message& arg(const QString& text) { return arg(value(text)); }
    Message& arg(long long number) { return arg(value(QString::number(number))); }
    Message& arg(Message nested)
    {
        args_.push_back(std::move(nested));
        return *this;
    }

    [[nodiscard]] bool isEmpty() const { return source_.isEmpty(); }
    [[nodiscard]] const QString& source() const { return source_; }

    // The message with every text translated by lookup.
    [[nodiscard]] QString text(const Lookup& lookup) const
    {
        if (kind_ == Kind::Value)
            return source_;
        QStringList values;
        values.reserve(static_cast<qsizetype>(args_.size()));
        for (const Message& a : args_)
            values << a.text(lookup);
        QString pattern = source_;
        if (kind_ == Kind::Translated && lookup) {
            const QString translated = lookup(source_);
            if (placeholders(translated) == placeholders(source_))
                pattern = translated;
        }
        return fillPlaceholders(pattern, values);
    }

    // The message in its source texts.
    [[nodiscard]] QString english() const { return text(Lookup()); }

    bool operator==(const Message& other) const
    {
        return kind_ == other.kind_ && source_ == other.source_ && args_ == other.args_;
    }

    // Every translatable source text of the message, nested ones included
    // (what a translator's file must hold for it).
    void collectSources(QStringList& out) const
    {
        if (kind_ == Kind::Translated)
            out << source_;
        for (const Message& a : args_)
            a.collectSources(out);
    }

    // pattern with %1 to %99 replaced by values[0] to values[98] in one
    // pass, so that a value holding "%2" stays as it is. A placeholder with
    // no value stays in the text.
    [[nodiscard]] static QString fillPlaceholders(const QString& pattern, const QStringList& values)
    {
        QString out;
        out.reserve(pattern.size());
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const auto [number, length] = placeholderAt(pattern, i);
            if (number > 0 && number <= values.size()) {
                out += values[number - 1];
                i += length - 1;
            } else {
                out += pattern[i];
            }
        }
        return out;
    }

    // The numbers of the placeholders that text holds.
    [[nodiscard]] static std::set<int> placeholders(const QString& text)
    {
        std::set<int> numbers;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (const auto found = placeholderAt(text, i); found.first > 0)
                numbers.insert(found.first);
        }
        return numbers;
    }

private:
    enum class Kind { Translated, Value, Layout };

    // The placeholder that starts at i: its number (0 when there is none)
    // and its length. Two digits are read as one number, as QString::arg
    // reads them.
    static std::pair<int, qsizetype> placeholderAt(const QString& text, qsizetype i)
    {
        const auto digit = [&](qsizetype at) {
            return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
        };
        if (text[i] != u'%' || digit(i + 1) <= 0)
            return {0, 0};
        if (const int second = digit(i + 2); second >= 0)
            return {digit(i + 1) * 10 + second, 3};
        return {digit(i + 1), 2};
    }

    QString source_;
    std::vector<Message> args_;
    Kind kind_ = Kind::Translated;
};

} // namespace vantrel::services
