-- Neovim's own LSP client attached to `dorvan --lsp`: a hover and a
-- definition asked as an editor asks them, the answers written to a file.
local bin, root, file, out = os.getenv('LSP_BIN'), os.getenv('LSP_ROOT'), os.getenv('LSP_FILE'), os.getenv('LSP_OUT')
local lines = {}
local function finish()
  vim.fn.writefile(lines, out)
  vim.cmd('qa!')
end
local ready = false
local id = vim.lsp.start_client({
  cmd = { bin, '--lsp' },
  root_dir = root,
  on_init = function() ready = true end,
})
vim.cmd('edit ' .. vim.fn.fnameescape(file))
vim.bo.filetype = 'clipper'
vim.lsp.buf_attach_client(0, id)
if not vim.wait(10000, function() return ready end, 20) then
  table.insert(lines, 'no initialize')
  return finish()
end
local uri = vim.uri_from_bufnr(0)
local function ask(method, line, character)
  local res = vim.lsp.buf_request_sync(0, method, {
    textDocument = { uri = uri }, position = { line = line, character = character } }, 10000)
  for _, r in pairs(res or {}) do
    if r.result then return r.result end
  end
end
-- Line 5 calls DBEDIT(; line 6 calls Total, defined on line 1.
local hover = ask('textDocument/hover', 5, 6)
if hover then
  local value = hover.contents.value or ''
  table.insert(lines, 'hover: ' .. (vim.split(value, '\n')[1] or ''))
else
  table.insert(lines, 'hover: none')
end
local def = ask('textDocument/definition', 6, 9)
if def and def[1] then
  table.insert(lines, 'definition: ' .. vim.uri_to_fname(def[1].uri) .. ':' .. def[1].range.start.line)
else
  table.insert(lines, 'definition: none')
end
vim.lsp.stop_client(id)
finish()
