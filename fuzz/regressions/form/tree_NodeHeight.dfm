object Form1: TForm
  object Control1: TQXTreeView
    NodeHeight = 2147483647
  end
end
