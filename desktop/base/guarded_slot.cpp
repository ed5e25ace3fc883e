#include "desktop/base/guarded_slot.h"

#include "common/ui/silent_cancel.h"

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

namespace guarded_detail {
void reportSilentOrError(UiHooks& ui, std::exception_ptr error)
{
    // Showing the message may itself fail (a dialog cannot be created): nothing may escape.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const CancelamentoSilencioso&) {
        } catch (const std::exception& e) {
            ui.mostrarErro(errorText(e));
        } catch (...) {
            ui.mostrarErro(QStringLiteral("Ocorreu um erro desconhecido."));
        }
    } catch (...) {
    }
}
}  // namespace guarded_detail
