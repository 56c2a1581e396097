#pragma once
// The mouse driver's services, on the console's driver state. Without a
// driver (a display that reports no mouse) every call has no effect.
namespace dorvan {

// Resets the driver (pointer hidden and centred); true when one is present.
bool MSISMOUSE();
void MSMOUSEON();
void MSMOUSEOFF();
int MSROW();
int MSCOL();
// Bit 0 left, bit 1 right, bit 2 middle button down.
int MSSTATUS();
void MSSAY(double nRow, double nCol);
// True when the left button was pressed since the last call; clears the count.
bool MSCLICKLEF();
// Shows the pointer and puts it at the top-left corner of its cell.
void MSUPDATE();

}  // namespace dorvan
