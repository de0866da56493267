/*
 * Builds one XML resource at a time as a libxml2 tree. Wyczysc replaces the tree with a bare root,
 * each Ustaw walks from that root, making the elements it lacks, and sets one attribute, and Tekst
 * prints the result. Elements are kept in the order in which paths first name them, so the order
 * of the Ustaw calls decides the order in the document.
 */
#include "ehealth/DokumentZasobu.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace mir {

namespace {

const char kFhir[] = "http://hl7.org/fhir";

const xmlChar* X(const QByteArray& b)
{
    // Borrows the bytes: the array must outlive the call that takes the pointer, as a temporary in
    // the same expression does.
    return reinterpret_cast<const xmlChar*>(b.constData());
}

struct ZwolnijDokument {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool DozwolonyWXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The child element `nazwa` (the n-th of that name), made as the last child when there are not more than n.
xmlNode* Dziecko(xmlNode* rodzic, const QByteArray& nazwa, int n)
{
    // Indexes leave no gaps: "name[5]" under a parent without such children makes the first one,
    // and the same path used again makes a second.
    int ile = 0;
    for (xmlNode* c = rodzic->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, X(nazwa))) {
            if (ile == n)
                return c;
            ++ile;
        }
    }
    // In the namespace in force at the parent, so the tree is what a parser of the text would build.
    return xmlNewChild(rodzic, rodzic->ns, X(nazwa), nullptr);
}

// The default namespace declared on the element itself, its address replaced or newly declared.
void UstawDomyslnaPrzestrzen(xmlNode* el, const QByteArray& adres)
{
    for (xmlNs* ns = el->nsDef; ns; ns = ns->next) {
        if (!ns->prefix) {
            // The declaration owns its address, so the old one is freed and a libxml2 copy put in;
            // xmlFreeDoc releases that copy later.
            xmlFree(const_cast<xmlChar*>(ns->href));
            ns->href = xmlStrdup(X(adres));
            el->ns = ns;
            return;
        }
    }
    if (xmlNs* ns = xmlNewNs(el, X(adres), nullptr))
        el->ns = ns;
}

}  // namespace

QString BezZnakowSpozaXml(const QString& tekst)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        // A surrogate pair is always a character from U+10000 up, which XML allows, so both halves
        // are copied untested and ++i steps over the second.
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate()) {
            wynik += c;
            wynik += tekst.at(++i);
        } else if (!c.isSurrogate() && DozwolonyWXml(c.unicode())) {
            wynik += c;
        }
    }
    return wynik;
}

struct DokumentZasobu::Dane {
    std::unique_ptr<xmlDoc, ZwolnijDokument> doc;
};

DokumentZasobu::DokumentZasobu() : d(std::make_unique<Dane>())
{
    xmlInitParser();
    // Gives Ustaw and Tekst a root to work on even before the first Wyczysc.
    Wyczysc(QStringLiteral("Resource"));
}

DokumentZasobu::~DokumentZasobu() = default;

void DokumentZasobu::Wyczysc(const QString& typZasobu)
{
    // Frees the former tree with all its nodes, so no node pointer may be kept across this call.
    d->doc.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* korzen = xmlNewDocNode(d->doc.get(), nullptr, X(typZasobu.toUtf8()), nullptr);
    xmlDocSetRootElement(d->doc.get(), korzen);
    UstawDomyslnaPrzestrzen(korzen, QByteArray(kFhir));
}

void DokumentZasobu::Ustaw(const QString& sciezka, const QString& atrybut, const QString& wartosc)
{
    xmlNode* el = xmlDocGetRootElement(d->doc.get());
    for (const QString& krok : sciezka.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString nazwa = krok;
        int n = 0;
        const qsizetype nawias = krok.indexOf(QLatin1Char('['));
        // For "name[2]" the bracket is at 4 and the size 7, so one character, "2", is read. Text
        // that is no number counts as 0, and a negative index is raised to 0.
        if (nawias > 0 && krok.endsWith(QLatin1Char(']'))) {
            nazwa = krok.left(nawias);
            n = qMax(0, krok.mid(nawias + 1, krok.size() - nawias - 2).toInt());
        }
        el = Dziecko(el, nazwa.toUtf8(), n);
    }
    const QByteArray w = BezZnakowSpozaXml(wartosc).toUtf8();
    if (atrybut == QLatin1String("xmlns"))
        UstawDomyslnaPrzestrzen(el, w);
    else
        xmlSetProp(el, X(atrybut.toUtf8()), X(w));
}

QString DokumentZasobu::Tekst() const
{
    xmlChar* bufor = nullptr;
    int rozmiar = 0;
    xmlDocDumpFormatMemoryEnc(d->doc.get(), &bufor, &rozmiar, "utf-8", 1);
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(bufor), rozmiar);
    // libxml2 allocated the buffer, so its own xmlFree releases it, after fromUtf8 has copied the
    // text.
    xmlFree(bufor);
    return wynik;
}

}  // namespace mir
