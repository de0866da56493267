#pragma once
// The program's e-health services: the eWUŚ client and the medical-events window, made on first use.
#include <memory>

#include "data/uslugi/UslugiEZdrowia.h"

class UslugiEZdrowiaImpl : public UslugiEZdrowia {
public:
    UslugiEZdrowiaImpl();
    ~UslugiEZdrowiaImpl() override;
    uslugi::eWUS& KlientEWUS() override;
    uslugi::TFormZM& FormZM() override;

private:
    std::unique_ptr<uslugi::eWUS> m_ewus;
};
