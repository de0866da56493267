#pragma once
// The patient group of the letters a patient takes away (the information card, the consultation result):
// name, PESEL, address and, where the dialog keeps it, the phone, named as the callers fill them.
class QGroupBox;
class QLineEdit;
class QWidget;

namespace dokumenty {

struct PanelPacjentaDokumentu {
    QGroupBox* Grupa = nullptr;
    QLineEdit *Nazwa = nullptr, *Pesel = nullptr, *Adres = nullptr, *Telefon = nullptr;
};

/// The group "  Dane pacjenta  " with "Nazwisko i imię", "PESEL", "Adres zamieszkania" and, with `telefon`,
/// "Telefon" (null otherwise).
PanelPacjentaDokumentu UtworzPanelPacjentaDokumentu(QWidget* okno, bool telefon);

}  // namespace dokumenty
