resource "velmora_vpc" "render" {
  name       = "render"
  cidr_block = "10.39.0.0/16"
}

resource "velmora_subnet" "render" {
  name   = "render"
  vpc_id = velmora_vpc.render.id
}

resource "velmora_asg_launch_template" "render" {
  name = "render"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}

resource "velmora_asg_auto_scaling_group" "render" {
  name               = "render"
  launch_template_id = velmora_asg_launch_template.render.id
  min_size           = 0
  max_size           = 4
  subnet_ids         = [velmora_subnet.render.id]
}

resource "velmora_asg_scaling_policy" "example" {
  auto_scaling_group_id = velmora_asg_auto_scaling_group.render.id
  name                  = "cpu-target"
  policy_kind           = "target_tracking"
  config = jsonencode({
    metricName  = "cpu"
    targetValue = 60
  })
}
