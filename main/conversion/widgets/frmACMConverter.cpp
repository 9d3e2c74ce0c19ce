/*
 * Builds the ACM Converter window: the job frame with ACMConverterConfig and, on its settings
 * page, the best-codec list, a rule, and the tag and format lists, each bound to the logic's
 * models.
 */
#include "main/conversion/widgets/frmACMConverter.h"

#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QFrame>

using namespace platform::ui;

platform::ui::Form<frmACMConverter> g_frmACMConverter;

frmACMConverter::frmACMConverter(const ToolWindowServices& services) : frmACMConverter(RealLogic<ACMConverterWindow>(MakeConverterControl, services)) {}

frmACMConverter::frmACMConverter(LogicFactory factory) : frmToolFrame(ACMConverterConfig(), std::move(factory)) {
    ACMConverterWindow& l = acm();
    QWidget* page = settingsPage();
    // The tag and format lists share the page's growth half each. With dx 600 the tag list spans
    // 120 to 3915 and the format list 4020 to 7575, ending where the full-width list does.
    const double dx = settingsGrowth(), half = dx / 2;
    MakeLabel(page, QStringLiteral("Best ACM Codecs According:"), 120, 120);
    formpieces::list(page, l.cboBestAccordItem, "cboBestAccordItem", 120, 360, 6855 + dx);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 120, 780, 6855 + dx, 30);
    MakeLabel(page, QStringLiteral("Target ACM Tag:"), 120, 900);
    formpieces::list(page, l.cboTags, "cboTags", 120, 1140, 3495 + half);
    MakeLabel(page, QStringLiteral("Target ACM Format:"), 3720 + half, 900);
    formpieces::list(page, l.cboFormats, "cboFormats", 3720 + half, 1140, 3255 + half);
}

void RegisterACMConverter(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("ACM Converter"), g_frmACMConverter, services);
}
