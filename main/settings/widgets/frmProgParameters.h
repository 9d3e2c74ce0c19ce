// The placeholder help's view: a section list and one frame of placeholders per section.
#pragma once

#include "main/settings/ParametersDialog.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>

class frmProgParameters : public QDialog {
    Q_OBJECT
public:
    frmProgParameters();
    ~frmProgParameters() override;
    ParametersDialog& logic() { return m_logic; }

private:
    ParametersDialog m_logic;
};

extern platform::ui::Form<frmProgParameters> g_frmProgParameters;
