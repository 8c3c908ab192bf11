object Form1: TForm
  object Control1: TQXTreeView
    NodeWidth = 2147483647
  end
end
