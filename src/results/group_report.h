// The group results report ("CALCULATIONS FOR GROUP: "): one group's
// elements (geometry, magnetization state, electrical properties, pinning
// field, exchange and GMR couplings, anisotropy and, for dynamic designs,
// dynamic properties) followed by one of its result tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/text_io.h"

namespace qv {

// Report data types (ReportDataType).
enum ReportDataTypeCode : int16_t { kReportField = 0, kReportMotion = 1, kReportTime = 2 };

// The report of group g of design as file bytes (Latin-1, CR LF).  Fields
// held in Oe are written in kA/m when cgsUnits is 0 (times 1/(4 pi), pi at
// single precision); magnetization needs no conversion.  Coupling partners
// are looked up among the group's own elements; one outside the group is
// written with an empty name.
// The numbers that were not finite (written as 0) go into nonFinite when
// given.
std::string CalcReportText(const GroupRec& group, int16_t dataType, int16_t cgsUnits,
                           bool dynamicCalc, std::vector<NonFiniteNumber>* nonFinite = nullptr);

// The report command: group CurPlotGroup of ProbDef, data type
// ReportDataType, CGSUnits, DynamicCalc.  Asks for the file name; a
// cancelled chooser does nothing; a failed write keeps the old file and
// shows "Error saving data".  Without such a group it only beeps.  Returns
// whether the report was written.
bool SaveCalcData();

}  // namespace qv
