ardour { ["type"] = "dsp", name = "Orbivane Test DC", category = "Utility", license = "MIT", author = "orbivane", description = "0.5 left, -0.25 right" }
function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end
function dsp_run (ins, outs, n_samples)
  local l = outs[1]:array()
  local r = outs[2]:array()
  for s = 1, n_samples do l[s] = 0.5; r[s] = -0.25 end
end
