-- Ardour's headless session with Orbivane Plus (VST 2) on a stereo track.
-- "save": a new session, program "Bar Sweep" chosen through Ardour's preset
-- list, Depth and Sync 2 changed, saved. "load": the session loaded again,
-- the two values printed, and saved once more as the snapshot "reloaded".
local folder, phase = arg[1], arg[2]
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:start(false)
if phase == "save" then
  local s = create_session(folder .. "/session", "session", 48000)
  assert(s, "no session")
  local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                  true, false):front()
  local p = ARDOUR.LuaAPI.new_plugin(s, "Orbivane Plus", ARDOUR.PluginType.LXVST, "")
  assert(not p:isnil(), "Ardour did not find Orbivane Plus")
  track:add_processor_by_index(p, 0, nil, true)
  local plugin = p:to_insert():plugin(0)
  print("plugin: " .. plugin:name() .. " | maker: " .. plugin:maker() .. " | parameters: " .. plugin:parameter_count())
  assert(plugin:load_preset(plugin:preset_by_label("Bar Sweep")), "no program Bar Sweep")
  ARDOUR.LuaAPI.set_processor_param(p, 16, 0.375)
  ARDOUR.LuaAPI.set_processor_param(p, 14, 0.5)
  s:save_state("", false, false, false, false, false)
else
  local s = load_session(folder .. "/session", "session")
  assert(s, "the session did not load")
  local p = s:route_by_name("T"):nth_plugin(0)
  assert(not p:isnil(), "no plug-in after the reload")
  print(string.format("reloaded: depth %g | sync 2 %g", ARDOUR.LuaAPI.get_processor_param(p, 16, true),
                      ARDOUR.LuaAPI.get_processor_param(p, 14, true)))
  s:save_state("reloaded", false, false, false, false, false)
end
close_session()
