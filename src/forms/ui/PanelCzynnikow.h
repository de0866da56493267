#pragma once
// The five captioned groups of a work post's risk factors, each control named by its key in the
// risk-factor file. The post editor and the employer's referral show the same controls; the referral
// words a few labels its own way.
#include <QtCore/QMap>
#include <QtCore/QString>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace mir {

struct KontrolkiCzynnikow {
    QMap<QString, QCheckBox*> Pola;    ///< the yes/no keys
    QMap<QString, QLineEdit*> Teksty;  ///< the text keys
};

/// Adds the groups to `kolumna` of `rodzic`; `skierowanie` gives the referral's labels.
KontrolkiCzynnikow ZbudujPanelCzynnikow(QWidget* rodzic, QVBoxLayout* kolumna, bool skierowanie);

struct CzynnikiStanowiska;
/// Sets the controls from a post's values.
void PokazCzynniki(const KontrolkiCzynnikow& k, const CzynnikiStanowiska& c);
/// The controls' values.
CzynnikiStanowiska OdczytajCzynniki(const KontrolkiCzynnikow& k);

}  // namespace mir
