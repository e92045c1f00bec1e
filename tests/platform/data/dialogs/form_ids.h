// The control ids of the test template FORM (form.dlg names them by these words; the manifest's
// ids= field reads this header), and the two ids that the template does not have.
#pragma once

enum : int {
    IDC_FORM_NAME = 101,
    IDC_FORM_OTHER = 102,
    IDC_FORM_WIDE = 103,
    IDC_FORM_BAR = 104,
    IDC_FORM_MISSING_CHECK = 198,
    IDC_FORM_MISSING_FIELD = 199,
};
