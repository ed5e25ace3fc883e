#include "desktop/base/guarded_slot.h"

#include "common/errors/ostravelt_error.h"
#include "common/ui/silent_cancel.h"

namespace guarded_detail {
void reportSilentOrError(UiHooks& ui, std::exception_ptr error)
{
    // Showing the message may itself fail (a dialog cannot be created): nothing may escape.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const CancelamentoSilencioso&) {
        } catch (const std::exception& e) {
            ui.mostrarErro(TextoErro(e));
        } catch (...) {
            ui.mostrarErro(QStringLiteral("Ocorreu um erro desconhecido."));
        }
    } catch (const std::exception& e) {
        RegistrarErroDescartado("runGuarded", e);
    } catch (...) {
        RegistrarErroDescartado("runGuarded");
    }
}
}  // namespace guarded_detail
