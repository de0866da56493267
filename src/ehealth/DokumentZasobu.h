#pragma once
// The XML document a FHIR resource is written into: a root named after the resource in the FHIR namespace,
// and attributes set at "|"-separated element paths. Each writer owns one and clears it for every resource,
// so nothing of one resource is ever seen in the next and no two writers share a document.
#include <QtCore/QString>

#include <memory>

namespace mir {

class DokumentZasobu {
public:
    DokumentZasobu();
    ~DokumentZasobu();
    DokumentZasobu(const DokumentZasobu&) = delete;
    DokumentZasobu& operator=(const DokumentZasobu&) = delete;

    /// Starts a new document whose root is `typZasobu` ("Patient", ...) with xmlns="http://hl7.org/fhir".
    void Wyczysc(const QString& typZasobu);

    /// Walks `sciezka` from the root: each step goes to the first child element of that name, made as the
    /// last child when there is none; "name[n]" goes to the n-th child of that name (from 0), and makes a new
    /// last child when there are not more than n. At the end `atrybut` is set to `wartosc` (added or
    /// replaced); "xmlns" declares the element's default namespace instead of making an attribute. An empty
    /// path sets the root's attribute. Characters XML 1.0 cannot carry are left out of the value.
    void Ustaw(const QString& sciezka, const QString& atrybut, const QString& wartosc);

    /// The document: the declaration (version 1.0, encoding utf-8) and the indented element tree.
    QString Tekst() const;

private:
    struct Dane;
    std::unique_ptr<Dane> d;
};

/// `tekst` without the characters XML 1.0 forbids (control characters but tab, LF and CR; lone surrogates;
/// U+FFFE and U+FFFF).
QString BezZnakowSpozaXml(const QString& tekst);

}  // namespace mir
