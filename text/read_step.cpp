#include "text_handle.h"
#include "vecdouble_text.h"

namespace {

TextHandle inputText;

}  // namespace

void readStep()
{
    ReportedCall call;
    enterReported(call);
    bindName(inputText, "input.txt");
    openRead(inputText);
    ioCheck();
    for (position = 1;; ++position) {
        values[position - 1] = readInteger(inputText);
        ioCheck();
        writeInteger(consoleText, values[position - 1]);
        writeLineEnd(consoleText);
        ioCheck();
        if (position >= 5)
            break;
    }
    closeText(inputText);
    ioCheck();
    leaveReported(call);
}
