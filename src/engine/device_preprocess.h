// Device pre-processing: absolute element positions, exchange-coupling
// overlaps, GMR coupling factors, current shares, volume fractions and the
// groups' plot scales, and the constructors of new coupling records.
#pragma once

#include <cstdint>

#include "model/element.h"

namespace qv {

struct GroupRec;

// Length (nm) of the common part of [a, a + La] and [b, b + Lb]; 0 when
// they are disjoint or only touch.
float IntervalOverlap(float a, float La, float b, float Lb);

// Stacks the elements: each group starts where the previous group's last
// element ended (its top face, at its x and y), shifted by the group's
// origin; each element sits on the previous one's top face, shifted by its
// relative origin.  Writes AbsX, AbsY, AbsZ of every element.
void PlaceElements();

// CalcAllGCFactors, CalcAllXCOverlaps, CalcAllCurrentShares,
// CalcAllVolFractions, CalcGroupGmrScale, CalcGroupAmrScale, in this order.
void RecalcGroupData();

void CalcAllGCFactors();
void CalcAllXCOverlaps();
void CalcAllCurrentShares();
void CalcAllVolFractions();
void CalcGrpGCFactors(GroupRec& g);
void CalcGrpXCOverlaps(GroupRec& g);
void CalcGrpCurrentShares(GroupRec& g);
void CalcGrpVolFractions(GroupRec& g);
void CalcGroupGmrScale();
void CalcGroupAmrScale();

// Fraction of e's face in the coupling plane covered by the partner's face
// (0 for an inactive coupling, an absent partner or unusable edges).
void CalcXCOverlap(const ElemRec& e, XCouplingRec& c);
// Covered fraction times Ratio / 100 (0 for a Nonmagnetic or absent
// partner or unusable edges).
void CalcGCFactor(const ElemRec& e, GCouplingRec& c);

// New coupling records with their defaults: Plane "X - Y", Active 1, GMR
// Ratio 100 percent.
XCouplingRec NewXCoupling(int16_t partnerElem, int16_t partnerGroup);
GCouplingRec NewGCoupling(int16_t partnerElem, int16_t partnerGroup);

}  // namespace qv
