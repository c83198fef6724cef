#include "text_handle.h"
#include "vecdouble_text.h"

namespace {

TextHandle outputText;

}  // namespace

void writeStep()
{
    ReportedCall call;
    enterReported(call);
    bindName(outputText, "output.txt");
    createWrite(outputText);
    ioCheck();
    for (position = 1;; ++position) {
        writeInteger(outputText, values[position - 1]);
        writeLineEnd(outputText);
        ioCheck();
        writeInteger(consoleText, values[position - 1]);
        writeLineEnd(consoleText);
        ioCheck();
        if (position >= 5)
            break;
    }
    closeText(outputText);
    ioCheck();
    leaveReported(call);
}
