#pragma once
// Small text helpers shared by the form record, its serializer and the description builders.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir::raport {

/// Trims characters at or below the space (blanks, tabs, line breaks, control characters) at both ends.
/// Unlike QString::trimmed it keeps no-break spaces and other Unicode spaces, as the stored texts expect.
inline QString PrzytnijDoSpacji(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

/// A stored multi-line value ends with its own line break (CR LF, LF or CR); printed as it stands that
/// break would add an empty paragraph under the value. The text without that one break.
inline QString BezKoncowegoZlamania(QString tekst)
{
    if (tekst.endsWith(QLatin1String("\r\n")))
        tekst.chop(2);
    else if (tekst.endsWith(QLatin1Char('\n')) || tekst.endsWith(QLatin1Char('\r')))
        tekst.chop(1);
    return tekst;
}

/// Lines of a text split at CR LF, lone CR and lone LF; a final line break does not make an empty last
/// line, and an empty text gives no line.
QStringList PodzielNaLinie(const QString& tekst);

}  // namespace mir::raport
