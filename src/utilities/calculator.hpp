#pragma once
// The desk calculator. Its state lives for the whole run, so closing and
// reopening shows it where and as it was left.
#include <string>

namespace dorvan {

// Where an operation stands: entering the first operand, an operator just
// chosen, entering the second operand.
enum class CalcPhase { FirstOperand, Operator, SecondOperand };

struct CalcState {
    int nRowOff = 0;  // 0..6: rows nRowOff..nRowOff+18
    int nColOff = 0;  // -49..0: columns 49+nColOff..79+nColOff
    bool lError = false;
    double nAccum = 0;
    double nOperand = 0;
    double nMemory = 0;
    bool lPoint = false;
    int nEntry = 24;            // 24 empty entry, 1 a shown result
    std::string cIndic = "  ";  // memory mark, pending operator
    CalcPhase nPhase = CalcPhase::FirstOperand;
    std::string cDisplay = "                     0.";
};

// Runs the calculator until Esc.
void CALCULAT();

// The calculator's state as the next CALCULAT will find it.
const CalcState& calcState();
// Back to the state at program start (tests).
void resetCalculator();

}  // namespace dorvan
