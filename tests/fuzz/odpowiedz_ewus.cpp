// Fuzz target: the eWUŚ client's readers of an answer, the way a check and a login go through them: the fault
// classification, the check's answer, its status and file name, the login's answer, and the text readers on
// their own.
#include <QtCore/QDateTime>

#include <cstdint>
#include <string>
#include <vector>

#include "ehealth/eWUS.h"

std::vector<std::string> ZiarnaZKodu()
{
    const std::string poczatek = "<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultstring>";
    const std::string koniec = "</faultstring><detail>InputException</detail></soapenv:Fault></soapenv:Body>"
                               "</soapenv:Envelope>";
    std::string referencje;
    for (int i = 0; i < 80000; ++i)
        referencje += "&#x41";
    // A check's answer with `wnetrze` before its status and person.
    const auto odpowiedz = [](const std::string& wnetrze, const std::string& wOsobie) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
               "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns3:executeServiceReturn "
               "xmlns:ns3=\"http://ns/ws/broker\"><ns2:status_cwu_odp xmlns:ns2=\"https://h/ws/broker/ewus/status_cwu/v5\" "
               "id_operacji=\"OP-1\">"
               + wnetrze + "<ns2:status_cwu>1</ns2:status_cwu><ns2:osoba><ns2:imie>Jan</ns2:imie>" + wOsobie
               + "<ns2:status_ubezp>1</ns2:status_ubezp></ns2:osoba></ns2:status_cwu_odp></ns3:executeServiceReturn>"
                 "</soapenv:Body></soapenv:Envelope>";
    };
    // A comment of 3.6 MB of status tags (the status pattern scanned from each to the next '>': an hour), and
    // half a million nested elements.
    std::string statusy = "<!-- ";
    for (int i = 0; i < 300000; ++i)
        statusy += "<status_cwu ";
    statusy += " -->";
    std::string zagniezdzenie;
    for (int i = 0; i < 500000; ++i)
        zagniezdzenie += "<x>";
    for (int i = 0; i < 500000; ++i)
        zagniezdzenie += "</x>";
    return {poczatek + std::string(400000, '&') + koniec, poczatek + referencje + koniec, odpowiedz(statusy, ""),
            odpowiedz("", zagniezdzenie)};
}

std::vector<std::string> SlownikCelu()
{
    return {"&",          "&amp;",           "&amp;#",          ";",           "&#x",        "<status_cwu>",
            "</status_cwu>", "<ns2:nazwisko>", "</ns2:nazwisko>", "<faultstring>", "</faultstring>",
            "id_operacji=\"", "kod=\"",         "wartosc=\"",       "<!--",        "-->",        "<![CDATA[",
            "]]>",        "<!DOCTYPE x [<!ENTITY e \"e\">]>", "</soapenv:Envelope>", "<soapenv:Envelope>",
            "SessionException", "1</status_ubezp>", "<ns1:loginReturn>", "</ns1:loginReturn>", " a=''",
            " ozn_rec='DN'", "&#49;", "<?x ?>", " >", "<x>", "</x>", "xmlns:ns2=\"u\"", "xmlns=\"u\"",
            "<status_ubezp>", "</status_ubezp>", "<informacja kod='K' wartosc='W'/>", " id='I'"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar)
{
    const QString odpowiedz = QString::fromUtf8(reinterpret_cast<const char*>(dane), qsizetype(rozmiar));
    eWUS k;
    k.Konfiguracja = [] { return KonfiguracjaEWUS{}; };
    k.OstatniaOdpowiedz = odpowiedz;
    k.SprawdzBledy();
    k.CzytajOdpowiedz(QStringLiteral("44051401359"));
    k.KolorStatusu(k.OpisStatusu(QStringLiteral(":")));
    k.NazwaPlikuOdpowiedzi(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    k.CzytajOdpowiedzLogowania();
    eWUS::TekstXML(odpowiedz);
    eWUS::TekstMiedzyZnacznikami(odpowiedz, QStringLiteral("<nazwisko>"), QStringLiteral("</nazwisko>"));
    return 0;
}
