// Fuzz target: the eWUŚ client's readers of an answer, the way a check goes through them: the fault
// classification, the check's answer, its status and file name, and the text readers on their own.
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
    return {poczatek + std::string(400000, '&') + koniec, poczatek + referencje + koniec};
}

std::vector<std::string> SlownikCelu()
{
    return {"&",          "&amp;",           "&amp;#",          ";",           "&#x",        "<status_cwu>",
            "</status_cwu>", "<ns2:nazwisko>", "</ns2:nazwisko>", "<faultstring>", "</faultstring>",
            "id_operacji=\"", "kod=\"",         "wartosc=\"",       "<!--",        "-->",        "<![CDATA[",
            "]]>",        "<!DOCTYPE x [<!ENTITY e \"e\">]>", "</soapenv:Envelope>", "<soapenv:Envelope>",
            "SessionException", "1</status_ubezp>", "<ns1:loginReturn>", "</ns1:loginReturn>", " a=''"};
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
    eWUS::TekstXML(odpowiedz);
    eWUS::TekstMiedzyZnacznikami(odpowiedz, QStringLiteral("<nazwisko>"), QStringLiteral("</nazwisko>"));
    return 0;
}
