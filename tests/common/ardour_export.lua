-- For Ardour's headless sessions, loaded with dofile: a new session in
-- FOLDER/session with a stereo track whose input is held constant
-- (ardour_constant_input.lua) through one plug-in, and its export.

-- The session and the plug-in's insert; FORMAT is an ARDOUR.PluginType.
function orbivane_session(folder, rate, format, name)
  AudioEngine:set_backend("None (Dummy)", "", "")
  AudioEngine:set_sample_rate(rate)
  AudioEngine:start(false)
  local s = create_session(folder .. "/session", "session", rate)
  assert(s, "no session")
  local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                  true, false):front()
  track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(s, "Orbivane Test DC"), 0, nil, true)
  local p = ARDOUR.LuaAPI.new_plugin(s, name, format, "")
  assert(not p:isnil(), "Ardour did not find " .. name)
  track:add_processor_by_index(p, 1, nil, true)
  return s, p
end

-- The first FRAMES frames as 32-bit float WAV (ardour_float_wav.preset) in
-- FOLDER, the file named after NAME.
function orbivane_export(s, folder, name, frames)
  local export = s:simple_export()
  assert(export:set_preset("6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19"), "no float WAV preset")
  export:set_folder(folder)
  export:set_name(name)
  export:set_range(0, frames)
  assert(export:check_outputs(), "nothing to export")
  assert(export:run_export(), "export failed")
end
