resource "velmora_iam_group" "viewers" {
  name = "viewers"
}

resource "velmora_iam_group_role_binding" "example" {
  group_id   = velmora_iam_group.viewers.id
  role       = "project-viewer"
  scope_type = "project"
  scope_id   = "p-web"
}
