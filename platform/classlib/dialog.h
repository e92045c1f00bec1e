// The class library's dialog type: a modal dialog made from its template, whose controls are
// objects of their own bound to the template's controls by id, and which exchanges their values
// with a transfer block: before the dialog shows, every control takes its field from the block;
// on OK every control writes its field back, one after the other in the order the control
// objects were made.
//
// The block is a packed record (no padding) of the controls' fields in that order:
//   EditControl       char[TextLen]   the text with its terminating zero
//   CheckBox          WORD            1 checked, 0 not
//   ScrollBarControl  ScrollBarData   range and position
// A control whose window the template lacks keeps its place: its field is passed over, untouched.
// The block is given with its size (SetTransferBuffer); when that is not the sum of the fields,
// the dialog is not opened (Execute answers -1) rather than writing past or beside the block.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/window.h"
#include "platform/user/user.h"

enum class TransferDirection { Get, Set };

// A control of a dialog's template, reached by its id.
class Control : public Window {
  public:
    Control(Window* parent, int resourceId);
    // Copies the control's field to (Get) or from (Set) `buffer`; answers the field's size.
    virtual std::size_t Transfer(void* buffer, TransferDirection direction);
    // The size of the control's field in the transfer block (0: it has none).
    virtual std::size_t TransferSize() const { return 0; }
    // Runs once the dialog's controls exist, before the values go in.
    virtual void SetupControl() {}
};

class EditControl : public Control {
  public:
    // `textLen`: the field's size in the block, terminator included; `capacity`: the most
    // characters typing can enter.
    EditControl(Window* parent, int resourceId, int textLen, int capacity);
    std::size_t Transfer(void* buffer, TransferDirection direction) override;
    std::size_t TransferSize() const override { return std::size_t(TextLen); }
    void SetupControl() override;
    int TextLen;
    int Capacity;
};

class CheckBox : public Control {
  public:
    CheckBox(Window* parent, int resourceId) : Control(parent, resourceId) {}
    std::size_t Transfer(void* buffer, TransferDirection direction) override;
    std::size_t TransferSize() const override { return sizeof(WORD); }
};

#pragma pack(push, 1)
struct ScrollBarData {
    std::int16_t LowValue = 0;
    std::int16_t HighValue = 100;
    std::int16_t Position = 0;
};
#pragma pack(pop)

class ScrollBarControl : public Control {
  public:
    ScrollBarControl(Window* parent, int resourceId) : Control(parent, resourceId) {}
    std::size_t Transfer(void* buffer, TransferDirection direction) override;
    std::size_t TransferSize() const override { return sizeof(ScrollBarData); }
    // The bar's answer to its scroll codes: a line or a page on, the thumb, an end; the
    // position always stays within the range.
    virtual void Scroll(WPARAM code, int thumb);
    int LineMagnitude = 1;
    int PageMagnitude = 10;
};

class Dialog : public Window {
  public:
    Dialog(Window* parent, LPCSTR templateName);
    ~Dialog() override;

    // Runs the dialog modally with the parent's window as owner; answers the button that closed
    // it (IDOK, IDCANCEL), or -1 when the dialog could not be made.
    virtual int Execute();
    // OK: when CanClose agrees, the values go back into the block and the dialog ends with IDOK.
    virtual void Ok(Message& msg);
    virtual void Cancel(Message& msg);
    // The transfer block and its size in bytes.
    void SetTransferBuffer(void* block, std::size_t size) {
        transferBuffer_ = block;
        transferBufferSize_ = size;
    }
    template <class Block> void SetTransferBuffer(Block* block) {
        SetTransferBuffer(block, sizeof(Block));
    }
    // The sum of the controls' fields: the size the block must have.
    std::size_t TransferFieldsSize() const;
    // Fills the controls from the block (Set) or writes them back into it (Get); false, with
    // nothing transferred, when the block's size is not the sum of the fields. True without a
    // block.
    bool TransferData(TransferDirection direction);
    // Binds the control objects to the template's controls and fills them from the block.
    void SetupWindow() override;
    void DefWndProc(Message& msg) override;
    const MessageTable& Messages() const override;

    // The dialog procedure of every dialog object: the object's message table, then the
    // dialog manager's default processing for what the table leaves.
    static BOOL DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::string TemplateName;

  protected:
    void WMInitDialog(Message& msg);
    void WMScroll(Message& msg);
    void WMNCDestroyDialog(Message& msg);
    void LeaveToDialogManager(Message& msg);

  private:
    void* transferBuffer_ = nullptr;
    std::size_t transferBufferSize_ = 0;
    bool handled_ = true;
};
