// Reading the booking service's answer: the bookings it gives, and every fault that refuses the answer
// as a whole.
#include <gtest/gtest.h>

#include "calendar/TFormEksportDanych.h"

namespace {

// Builds the JSON text of one booking that the reader accepts as it stands; czlonki adds further
// members to it. They are pasted in unescaped, so the caller passes valid JSON text such as
// "\"client_name\": \"Kot\"".
QByteArray Rezerwacja(const char* czlonki)
{
    // An empty czlonki adds no comma, since a comma before the closing brace would make the JSON
    // invalid. The first character is read to tell, so the pointer must not be null.
    return QByteArray("{\"id\": 7, \"date\": \"2024-03-05\", \"time_from\": \"09:30\", \"time_to\": \"10:15\"") +
           (*czlonki ? QByteArray(", ") + czlonki : QByteArray()) + "}";
}

}  // namespace

TEST(OdpowiedzRezerwacji, RezerwacjeICzasy)
{
    const QByteArray tresc = R"([
      {"id": 5000000001, "service_name": "Konsultacja", "client_phone": "600100200", "client_email": "a@b.pl",
       "client_name": "Anna Maria Kowalska", "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15",
       "address": "pominięty"},
      {"id": 2, "client_name": "Nowak", "date": "2024-12-31", "time_from": "23:00", "time_to": "23:59"},
      {"id": 3, "client_name": "\"Jan Maria\" Kot", "date": "2024-02-29", "time_from": "00:00", "time_to": "00:01"},
      {"id": 4, "client_name": "", "service_name": "Masaż", "date": "2024-03-06", "time_from": "08:00",
       "time_to": "08:30"}
    ])";
    RezerwacjaOnlineItemLista lista;
    QString blad;
    ASSERT_TRUE(CzytajRezerwacjeOnline(tresc, lista, blad)) << blad.toStdString();
    ASSERT_EQ(lista.size(), 4);

    const RezerwacjaOnlineItem& a = lista[0].Rezerwacja;
    // The id needs more than 32 bits: 5000000001 is above 4294967295, so a narrower integer
    // anywhere on the way would change it.
    EXPECT_EQ(a.IdRezerwacjiOnline, Q_INT64_C(5000000001));
    EXPECT_EQ(a.Imie, "Anna");
    EXPECT_EQ(a.Nazwisko, "Kowalska");  // the middle word is dropped
    EXPECT_EQ(a.Telefon, "600100200");
    EXPECT_EQ(a.Email, "a@b.pl");
    EXPECT_EQ(a.Usluga, "Konsultacja");
    // The answer does carry an address for this booking, yet the field stays empty: the reader
    // does not take it over.
    EXPECT_EQ(a.Adres, "");
    EXPECT_EQ(a.Data, "2024-03-05");
    EXPECT_EQ(a.GodzinaOd, "09:30");
    EXPECT_EQ(a.GodzinaDo, "10:15");
    EXPECT_EQ(a.Poczatek.date(), QDate(2024, 3, 5));
    EXPECT_EQ(a.Poczatek.time(), QTime(9, 30, 0));
    EXPECT_EQ(a.Koniec.date(), QDate(2024, 3, 5));
    EXPECT_EQ(a.Koniec.time(), QTime(10, 15, 0));
    // The line keeps the client's name as it was sent, middle word included, although Imie and
    // Nazwisko have lost it.
    EXPECT_EQ(lista[0].Linia, "5000000001 - Anna Maria Kowalska Konsultacja");

    // A name of one word counts as the surname, and the first name stays empty.
    EXPECT_EQ(lista[1].Rezerwacja.Imie, "");
    EXPECT_EQ(lista[1].Rezerwacja.Nazwisko, "Nowak");
    // Without a service name the space that would part it from the client still ends the line.
    EXPECT_EQ(lista[1].Linia, "2 - Nowak ");
    EXPECT_EQ(lista[2].Rezerwacja.Imie, "Jan Maria");  // a quoted part stays whole
    EXPECT_EQ(lista[2].Rezerwacja.Nazwisko, "Kot");
    // 2024 is a leap year, so 29 February is a real day here; the same day of 2023 is refused in
    // BlednaCalaOdpowiedz.
    EXPECT_EQ(lista[2].Rezerwacja.Poczatek.date(), QDate(2024, 2, 29));
    // An empty client name is no fault: the booking is accepted with both name fields empty.
    EXPECT_EQ(lista[3].Rezerwacja.Nazwisko, "");
    EXPECT_EQ(lista[3].Rezerwacja.Imie, "");

    // An empty array is a valid answer, not an error. The list still holds the four bookings read
    // above, so it ends up empty only if the reader drops its old contents.
    ASSERT_TRUE(CzytajRezerwacjeOnline("[]", lista, blad));
    EXPECT_TRUE(lista.isEmpty());
}

TEST(OdpowiedzRezerwacji, DlugieTekstyPrzycieteDoKolumn)
{
    // The two-byte letter tells a cut by characters from a cut by bytes: 20 characters of it are
    // 40 bytes in UTF-8, so a cut at 20 bytes would leave just 10 letters.
    const QString dlugi = QString(300, QChar(0x017C));  // "ż", one character, two bytes
    const QByteArray d = dlugi.toUtf8();
    // The space between the two long words makes the first one the first name and the second one
    // the surname, so each meets its own limit. The pointer from constData() stays valid during
    // the call because the temporary array lives to the end of the whole expression.
    const QByteArray tresc = "[" +
                             Rezerwacja(("\"client_name\": \"" + d + " " + d + "\", \"client_phone\": \"" + d +
                                         "\", \"client_email\": \"" + d + "\", \"service_name\": \"" + d + "\"")
                                            .constData()) +
                             "]";
    RezerwacjaOnlineItemLista lista;
    QString blad;
    ASSERT_TRUE(CzytajRezerwacjeOnline(tresc, lista, blad)) << blad.toStdString();
    const RezerwacjaOnlineItem& r = lista[0].Rezerwacja;
    // The same 300 letters are cut to a different length for each field, so a limit applied to the
    // wrong field shows up, except between Imie and Telefon, which share 20.
    EXPECT_EQ(r.Imie, dlugi.left(20));
    EXPECT_EQ(r.Nazwisko, dlugi.left(30));
    EXPECT_EQ(r.Telefon, dlugi.left(20));
    EXPECT_EQ(r.Email, dlugi.left(50));
    EXPECT_EQ(r.Usluga, dlugi.left(250));
}

TEST(OdpowiedzRezerwacji, BlednaCalaOdpowiedz)
{
    // A fault of the document as a whole gives this bare text. A fault inside one array element
    // adds that element's number, counted from 1.
    const QString zla = QStringLiteral("Błędna odpowiedź!");
    const QByteArray dobra = Rezerwacja("");
    // Each row spoils one thing. The truncated text holds a complete booking but gets no number,
    // as the JSON fails before its elements are looked at. The id 9223372036854775808 is 2^63, one
    // above the largest qint64. In the last row two good bookings come before the bad one, so the
    // message says 3.
    const struct {
        const char* nazwa;
        QByteArray tresc;
        QString blad;
    } przypadki[] = {
        {"obiekt", R"({"bookings": []})", zla},
        {"tekst", R"("[]")", zla},
        {"nie JSON", "<html>Błąd</html>", zla},
        {"pusta treść", "", zla},
        {"ucięta", "[" + dobra + ",", zla},
        {"element nie obiektem", "[" + dobra + ", 5]", zla + " (rezerwacja 2)"},
        {"id tekstem", R"([{"id": "7", "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"id ułamkiem", R"([{"id": 7.5, "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"id zerem", R"([{"id": 0, "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"id ujemne", R"([{"id": -3, "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"id ponad 2^63-1",
         R"([{"id": 9223372036854775808, "date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"bez id", R"([{"date": "2024-03-05", "time_from": "09:30", "time_to": "10:15"}])", zla + " (rezerwacja 1)"},
        {"30 lutego", R"([{"id": 7, "date": "2024-02-30", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"29 lutego roku zwykłego", R"([{"id": 7, "date": "2023-02-29", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"data bez zer", R"([{"id": 7, "date": "2024-3-5", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"data z godziną", R"([{"id": 7, "date": "2024-03-05T09:30", "time_from": "09:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"bez daty", R"([{"id": 7, "time_from": "09:30", "time_to": "10:15"}])", zla + " (rezerwacja 1)"},
        {"godzina 24", R"([{"id": 7, "date": "2024-03-05", "time_from": "09:30", "time_to": "24:00"}])",
         zla + " (rezerwacja 1)"},
        {"minuta 60", R"([{"id": 7, "date": "2024-03-05", "time_from": "09:60", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"godzina bez zera", R"([{"id": 7, "date": "2024-03-05", "time_from": "9:30", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"koniec przed początkiem", R"([{"id": 7, "date": "2024-03-05", "time_from": "10:15", "time_to": "09:30"}])",
         zla + " (rezerwacja 1)"},
        {"koniec równy początkowi", R"([{"id": 7, "date": "2024-03-05", "time_from": "10:15", "time_to": "10:15"}])",
         zla + " (rezerwacja 1)"},
        {"trzecia zła", "[" + dobra + "," + dobra + R"(, {"id": 9, "date": "2024-03-05"}])", zla + " (rezerwacja 3)"},
    };
    for (const auto& p : przypadki) {
        // The list starts with an old entry, so finding it empty afterwards proves that the reader
        // cleared it and did not just leave it alone.
        RezerwacjaOnlineItemLista lista{{QStringLiteral("stara"), {}}};
        QString blad;
        EXPECT_FALSE(CzytajRezerwacjeOnline(p.tresc, lista, blad)) << p.nazwa;
        EXPECT_EQ(blad, p.blad) << p.nazwa;
        EXPECT_TRUE(lista.isEmpty()) << p.nazwa << ": no part of a refused answer is handed on";
    }
}

TEST(OdpowiedzRezerwacji, AdresZapytania)
{
    // The spaces around the address and its final slash must go, or the path would start with a
    // double slash. The staff id is percent-encoded: a raw "&" would end it at "a b" and start a
    // parameter "c", and "ż" becomes its two UTF-8 bytes, %C5%BC.
    EXPECT_EQ(AdresRezerwacjiOnline(QStringLiteral(" https://api.example.test/ "), QDate(2024, 3, 5),
                                    QDate(2024, 3, 6), QStringLiteral("a b&c=d/ż")),
              QStringLiteral("https://api.example.test/v1/bookings?from_date=2024-03-05&to_date=2024-03-06"
                             "&staff_id=a%20b%26c%3Dd%2F%C5%BC"));
}
