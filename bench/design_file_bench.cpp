// Design-file throughput: a 100-element design (four groups of 25) whose
// every element holds the full interaction list (one entry per other
// element) and its overlap list, written and read back.  Reports MB/s.
#include <benchmark/benchmark.h>

#include "model/design_file.h"
#include "model/model_ops.h"
#include "model/program_state.h"

namespace {

// Starts from the reset program state so that the captured data carries the default settings, then
// replaces the design with 4 groups of 25 elements, 100 in all.
qv::DesignFileData BigDesign() {
  qv::ResetProgramState();
  qv::DesignFileData d = qv::CaptureDesignFileData();
  constexpr int kGroups = 4, kPerGroup = 25;
  qv::ProbDefRec& p = d.Design;
  p.NumGroups = kGroups;
  p.Groups.clear();
  p.Groups.resize(kGroups);
  for (int g = 0; g < kGroups; ++g) {
    qv::GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    qv::NewGroup(gr);
    gr.Title = "Group " + std::to_string(g + 1);
    gr.NumElems = kPerGroup;
    gr.Elements.clear();
    gr.Elements.resize(kPerGroup);
    for (int e = 0; e < kPerGroup; ++e) {
      qv::ElemRec& el = gr.Elements[static_cast<size_t>(e)];
      el.Name = "Layer " + std::to_string(e);
      el.Material = "NiFe";
      el.Length = 1000.0f + static_cast<float>(e) * 0.37f, el.Width = 500, el.Thickness = 3.3f;
      el.Mx = 0.70710677f, el.My = 0.70710677f, el.Ms = 800;
      // Every direction-table entry gets its own value, so the written tables are not uniform.
      for (int k = 0; k < qv::DirGridTable::kSize; ++k) {
        el.FieldProj.v[static_cast<size_t>(k)] = -0.5f * static_cast<float>(k) / 703.0f;
        el.SelfEnergy.v[static_cast<size_t>(k)] = 1234.567f + static_cast<float>(k);
      }
      // 99 entries: one for each of the other 99 elements, with the element itself skipped below.
      el.NumInteractions = kGroups * kPerGroup - 1;
      // The lists are indexed from 1, so the pre-increment of n fills entries 1 to 99 and ends
      // with n equal to the count.
      qv::OneBasedResize(el.Interactions, el.NumInteractions);
      int n = 0;
      for (int sg = 0; sg < kGroups; ++sg)
        for (int se = 0; se < kPerGroup; ++se) {
          if (sg == g && se == e) continue;
          qv::InteractionEntry& ie = el.Interactions[static_cast<size_t>(++n)];
          ie.SrcGroup = static_cast<int16_t>(sg), ie.SrcElem = static_cast<int16_t>(se);
          // The coefficients depend on n, so no two entries are identical; for c = 1 and n = 1 the
          // value is 0.5.
          for (int c = 1; c <= 18; ++c) ie.Coef[static_cast<size_t>(c)] = 1.0f / static_cast<float>(c + n);
        }
      el.NumOverlaps = kPerGroup - 1;
      qv::OneBasedResize(el.Overlaps, el.NumOverlaps);
      // The 24 overlaps use indices 1 to 24, and k % 25 keeps them there.
      for (int k = 1; k <= el.NumOverlaps; ++k)
        el.Overlaps[static_cast<size_t>(k)] = {static_cast<int16_t>(g), static_cast<int16_t>(k % kPerGroup), 0.5f, 0.1f, 0.2f, 0.3f};
    }
  }
  return d;
}

void BM_WriteDesignFile(benchmark::State& state) {
  // The design is built before the timed loop, so only writing it is measured.
  const qv::DesignFileData d = BigDesign();
  size_t bytes = 0;
  for (auto _ : state) {
    qv::DesignWriteResult w = qv::WriteDesignFile(d);
    bytes = w.bytes.size();
    benchmark::DoNotOptimize(w.bytes.data());
  }
  // All iterations write the same design, so the last size times the iteration count gives the
  // bytes for the reported rate.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteDesignFile)->Unit(benchmark::kMillisecond);

void BM_ReadDesignFile(benchmark::State& state) {
  // The file is written once, and start is the untouched captured state that each read begins
  // from.
  const std::string bytes = qv::WriteDesignFile(BigDesign()).bytes;
  const qv::DesignFileData start = qv::CaptureDesignFileData();
  for (auto _ : state) {
    // Each iteration reads into a fresh copy, so no read sees the result of the one before; the
    // copy is timed too.
    qv::DesignFileData d = start;
    qv::DesignReadResult r = qv::ReadDesignFile(bytes, d);
    if (r.outcome != qv::DesignReadOutcome::kRead) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(d.Design.Groups.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadDesignFile)->Unit(benchmark::kMillisecond);

}  // namespace
