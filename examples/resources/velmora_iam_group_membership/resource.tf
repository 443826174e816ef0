resource "velmora_user" "alan" {
  email        = "alan@example.com"
  display_name = "Alan Turing"
}

resource "velmora_iam_group" "oncall" {
  name = "oncall"
}

resource "velmora_iam_group_membership" "example" {
  group_id = velmora_iam_group.oncall.id
  user_id  = velmora_user.alan.id
}
