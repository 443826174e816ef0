resource "velmora_user" "linus" {
  email        = "linus@example.com"
  display_name = "Linus Torvalds"
}

data "velmora_iam_user" "example" {
  id = velmora_user.linus.id
}
