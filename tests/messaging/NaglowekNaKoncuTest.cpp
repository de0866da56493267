// A message whose last line is a Content-Type header naming a type that holds parts: no line follows to close
// the header, so only the end of the answer can count its level. One level past the limit is refused with its
// cause, however the header is written; at the limit it is read.
#include "SerwerPOP3.h"

#include <QtCore/QFileInfo>

using namespace pop3;

namespace {

TEST_F(SerwerPOP3, AContentTypeStillOpenAtTheMessagesEndIsCounted)
{
    struct Przypadek {
        const char* opis;
        QByteArray ostatni;  // the message's last header, left open
    };
    const QList<Przypadek> przypadki = {
        {"one line", "Content-Type: multipart/mixed; boundary=\"koniec\""},
        {"folded over the last lines", "Content-Type:\r\n multipart/mixed;\r\n boundary=\"koniec\""},
        {"message/rfc822", "Content-Type: message/rfc822"},
    };
    const int limit = mir::SkrzynkaPOP3Curl::kNajglebszeZagniezdzenie;
    const QStringList nazwy{QStringLiteral("eksport.mirx")};
    const QString zaGleboko = QStringLiteral("Wiadomość ma zbyt głęboko zagnieżdżone części (ponad %1 poziomów) i "
                                             "nie została odczytana.")
                                  .arg(limit);
    // `poziomy` levels of parts in parts, each opened by its boundary line, and then the open header.
    const auto wiadomosc = [](const Przypadek& p, int poziomy) {
        QByteArray m = "Subject: mir_grafik_XYZ_{N}\r\nMIME-Version: 1.0\r\n";
        for (int i = 0; i < poziomy; ++i)
            m += "Content-Type: multipart/mixed; boundary=\"g" + QByteArray::number(i) + "\"\r\n\r\n--g" +
                 QByteArray::number(i) + "\r\n";
        return m + p.ostatni + "\r\n";
    };
    for (int i = 0; i < przypadki.size(); ++i) {
        Wrzuc(2 * i + 1, wiadomosc(przypadki[i], limit));
        Wrzuc(2 * i + 2, wiadomosc(przypadki[i], limit - 1));
    }
    Uruchom();
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    for (int i = 0; i < przypadki.size(); ++i) {
        SCOPED_TRACE(przypadki[i].opis);
        const QString cel = folder.filePath(QStringLiteral("cel_%1").arg(i));
        EXPECT_FALSE(s.ZapiszZalacznik(2 * i + 1, nazwy, cel, blad));
        EXPECT_EQ(blad.toStdString(), zaGleboko.toStdString());
        EXPECT_FALSE(QFileInfo::exists(cel));
        // The open header makes the limit's own level: not refused for its depth (the parts it opens never come,
        // which the message's reading names in its own words).
        EXPECT_FALSE(s.ZapiszZalacznik(2 * i + 2, nazwy, cel, blad));
        EXPECT_NE(blad.toStdString(), zaGleboko.toStdString());
    }
}

}  // namespace
